// Builds a Bible text module: format record, information section and the compressed verse
// text with its book table, from verse texts already in the module's 8-bit code page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/TextCompressor.h"

constexpr std::size_t kSectionNameEntry = 86;
constexpr std::size_t kGroupNameEntry = 89;

struct BibleModuleInput {
    std::string name;
    std::uint32_t type = 0;
    std::uint32_t creator = 0x56414461;  // 'VADa'
    std::uint16_t version = 1;
    // The verses of each section of the verse index in order; an empty section is absent.
    std::array<std::vector<ByteString>, 3> sections;
    // Full (at most 24 bytes) and short (at most 4 bytes) names by book number, then of the three
    // sections (from kSectionNameEntry) and the ten book groups (from kGroupNameEntry).
    std::array<std::string, 99> fullNames;
    std::array<std::string, 99> shortNames;
    // Each book's section and group (the group picks its name and colour).
    std::array<std::uint8_t, 86> bookSections{};
    std::array<std::uint8_t, 86> bookGroups{};
    // The books the text holds, in the order it shows them.
    std::vector<std::uint16_t> books;
    InfoArticles about;  // none: one that names the module
    // Strings stored after the verses, each list from its base in the text header: module
    // strings, section headings, footnotes (none: base 0) and book introductions by book number.
    std::vector<ByteString> moduleStrings, headings, footnotes, introductions;
    // The verse texts carry Strong's number tags.
    bool hasStrongs = false;
    // The text's font, one below the readers' font class: 0 Western, 1 Hebrew, 2 Greek.
    std::uint16_t font = 0;
};

struct BibleModuleReport {
    CompressedText text;
    std::uint32_t stringCount = 0;
};

bool BuildBibleModule(const BibleModuleInput& input, const CompressorOptions& options, PdbContents* out,
                      BibleModuleReport* report, std::string* error);
