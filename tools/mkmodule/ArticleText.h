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
// In the runs of the style letters latinFaceLetters (lower case), which the reader draws in a
// special Latin face, the characters the code page lacks take that face's bytes where it has
// them (e with breve, o with macron).
ArticleConversion Utf8ToArticleText(std::string_view utf8, bool scriptTags, std::string_view latinFaceLetters = {});
// The stored text back in UTF-8, the Greek and Hebrew tags turned back into their letters, the
// runs of latinFaceLetters read through the special Latin face.
std::string ArticleTextToUtf8(const std::uint8_t* text, std::size_t length, std::string_view latinFaceLetters = {});

// The Strong's lexicon draws its transliterations ("$W") in the special Latin face.
inline constexpr std::string_view kLexiconLatinFaceLetters = "w";
