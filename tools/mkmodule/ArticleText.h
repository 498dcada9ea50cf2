// Text conversion of article modules between UTF-8 input and the stored 8-bit markup: Latin
// text in the Western code page, and, where the article formatter draws them in their own
// font, Greek and Hebrew words as tags whose letters are the bytes of the font's byte table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/mkmodule/PdbWriter.h"

struct ArticleConversion {
    ByteString text;
    // Characters no code page could take (each stored as '?').
    std::uint32_t lacking = 0;
};

// Western characters outside the code page are transliterated where the system's converter
// knows a form (macrons dropped), else '?'. With scriptTags, each Greek word becomes "$@G" + its
// bytes in the polytonic Greek font table (accents and breathings kept) as three-letter
// base-52 units + " ", each Hebrew word "$@H" + its Hebrew-table bytes likewise; without, they
// are stored through the Western page too.
ArticleConversion Utf8ToArticleText(std::string_view utf8, bool scriptTags);
// The stored text back in UTF-8, the Greek and Hebrew tags turned back into their letters.
std::string ArticleTextToUtf8(const std::uint8_t* text, std::size_t length);
