/*
 * Holds the expected default preferences record as rows of offset, width and byte pattern, and
 * reports where a given record departs from it. The table is built once, on the first call, and
 * the comparison walks it row by row. A pattern shorter than its field repeats over the width, so
 * one zero byte can describe a long run and one style can describe 217 of them. The rows must stay
 * contiguous, because a byte that no row covers is never compared.
 */
#include "tests/reader/app/DefaultRecordTable.h"

#include <algorithm>
#include <cstdio>

namespace reader_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes U8(std::uint8_t v) { return {v}; }
Bytes U16(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
// Lowest byte first: 200 becomes C8 00 00 00.
Bytes U32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }
const Bytes kZero{0};

// A reset morphology style: no line, not used, the three colours 0xFF000000 (none).
Bytes ResetStyle()
{
    // Each colour takes four bytes with the lowest first, so 0xFF000000 has its FF in the last
    // one. That sets bytes 9, 15 and 21 of the 26.
    Bytes style(26, 0);
    for (int colourAt : {6, 12, 18})
        style[colourAt + 3] = 0xFF;
    return style;
}

}  // namespace

const std::vector<RecordField>& DefaultRecordTable()
{
    // A row's offset plus its width must give the next row's offset. The styles, for example,
    // start at 350 and take 217 * 26 = 5642 bytes, which leads to 5992, and the last row ends at
    // 6024.
    static const std::vector<RecordField> table = {
        {0, 4, kZero, "reserved"},
        {4, 48, kZero, "selection"},
        {52, 1, U8(0), "singlePane"},
        {53, 3, kZero, "padding"},
        // the normal display
        {56, 4, U32(1), "display.textSize"},
        {60, 1, U8(1), "display.showCrossReferences"},
        {61, 1, U8(1), "display.showFootnotes"},
        {62, 2, kZero, "display padding"},
        {64, 4, U32(0), "display.strongsNumbers"},
        {68, 4, U32(0), "display.arrangeTextBy"},
        {72, 1, U8(0), "display.boldFormatting"},
        {73, 1, U8(1), "display.applyColours"},
        {74, 1, U8(1), "display.viewLastLine"},
        {75, 1, U8(0), "display.markUserNotes"},
        {76, 1, U8(0), "exchangeJogDial"},
        {77, 1, kZero, "padding"},
        {78, 2, U16(0), "currentCategory"},
        {80, 4, U32(1), "concordanceTextSize"},
        {84, 1, U8(0), "concordanceBold"},
        {85, 1, kZero, "padding"},
        {86, 2, U16(0), "concordanceTopLine"},
        {88, 1, U8(1), "useDefaultTranslation"},
        {89, 1, U8(1), "showVerseExcerpt"},
        {90, 1, U8(3), "wordsBefore"},
        {91, 1, U8(2), "wordsAfter"},
        {92, 2, U16(0xFFFF), "searchRangeTreeBits"},
        {94, 128, kZero, "searchHistory"},
        {222, 10, kZero, "reserved"},
        {232, 4, U32(200), "readingSpeed"},
        // the reading-mode display
        {236, 4, U32(1), "readingDisplay.textSize"},
        {240, 1, U8(0), "readingDisplay.showCrossReferences"},
        {241, 1, U8(0), "readingDisplay.showFootnotes"},
        {242, 2, kZero, "readingDisplay padding"},
        {244, 4, U32(2), "readingDisplay.strongsNumbers"},
        {248, 4, U32(0), "readingDisplay.arrangeTextBy"},
        {252, 1, U8(1), "readingDisplay.boldFormatting"},
        {253, 1, U8(1), "readingDisplay.applyColours"},
        {254, 1, U8(0), "readingDisplay.viewLastLine"},
        {255, 1, U8(0), "readingDisplay.markUserNotes"},
        {256, 4, U32(1), "readingMode"},
        {260, 2, U16(5), "lookupWordMode"},
        {262, 2, kZero, "padding"},
        {264, 4, U32(1), "commandToolbar"},
        {268, 2, U16(0), "imageAdvisoryAnswer"},
        {270, 6, kZero, "reserved"},
        {276, 8, kZero, "explorerState"},
        {284, 2, kZero, "reserved"},
        {286, 2, U16(3), "tipHintLimit"},
        {288, 2, U16(0), "tipHintsShown"},
        {290, 2, U16(1), "booksTipHintLimit"},
        {292, 2, U16(0), "booksTipHintsShown"},
        {294, 2, kZero, "reserved"},
        {296, 4, U32(1), "toolbarPosition"},
        {300, 5, {2, 0, 0, 4, 0}, "tapModeRecent"},
        {305, 3, kZero, "padding"},
        {308, 7, kZero, "tapModeHistory"},
        {315, 5, kZero, "reserved"},
        {320, 2, U16(0), "readingNoticeDone"},
        {322, 28, kZero, "morphologyRuleBits"},
        {350, 217 * 26, ResetStyle(), "morphologyStyles"},
        {5992, 28, kZero, "ruleTreeBits"},
        {6020, 1, U8(0), "greekHighlighting"},
        {6021, 1, kZero, "padding"},
        {6022, 2, U16(0), "highlightTipDone"},
    };
    return table;
}

// The bytes are indexed by record offset, so the pointer must be to the start of the record even
// when from is greater than zero. The range may cut through a field, and then only the bytes
// inside it are compared.
std::string DifferencesFromDefaults(const std::uint8_t* bytes, std::uint16_t from, std::uint16_t to)
{
    std::string differences;
    for (const RecordField& field : DefaultRecordTable()) {
        for (std::uint16_t i = 0; i < field.width; ++i) {
            std::uint16_t at = field.offset + i;
            if (at < from || at >= to)
                continue;
            // The index counts from the start of the field. Byte 385 is 35 into the styles, and 35
            // % 26 = 9, so the second style also expects 0xFF there.
            std::uint8_t expected = field.pattern[i % field.pattern.size()];
            if (bytes[at] != expected) {
                char line[120];
                std::snprintf(line, sizeof line, "%s (offset %u): byte %u is 0x%02X, default 0x%02X\n", field.name,
                              field.offset, at, bytes[at], expected);
                differences += line;
                // The first differing byte stands for the whole field, which keeps the report to
                // one line per field.
                break;
            }
        }
    }
    return differences;
}

}  // namespace reader_test
