// Reverse look-ups of the reader's byte tables, built once from the tables themselves.
#include "tools/mkmodule/FontTableText.h"

#include <array>
#include <map>

#include "PAL/drawing/FontByteTables.h"
#include "tools/mkmodule/CodePage1252.h"
#include "tools/mkmodule/Utf8CodePoint.h"

namespace {

// Turns UTF-8 Greek and Hebrew into the one-byte codes of the font tables and back. Encoding takes
// one code point at a time, drops some marks, splits stigma in two and sends the rest to
// TableByte, which searches a map made by inverting the table; decoding indexes the table
// directly. The fallbacks in TableByte serve polytonic Greek only, so a Hebrew character is either
// in the table or counted as lacking. The Latin face functions work apart from this, with a
// reverse map of their own. The maps are static locals, built on first use and only read
// afterwards.
const u16* TableOf(ScriptFont font) { return font == ScriptFont::Hebrew ? HebrewTable() : PolytonicGreekTable(); }

const std::map<char32_t, std::uint8_t>& ReverseTable(ScriptFont font)
{
    static const auto build = [](const u16* table) {
        std::map<char32_t, std::uint8_t> reverse;
        // Byte 0 is left out, and where two bytes draw the same character the lower one wins.
        // Decoding and encoding again can therefore change a byte, though not the character it
        // draws.
        for (int b = 1; b < 256; ++b)
            if (table[b] != 0 && !reverse.count(table[b]))
                reverse[table[b]] = static_cast<std::uint8_t>(b);
        return reverse;
    };
    // The first call builds both maps, whichever font it asks for; the reference returned stays
    // valid because they are static.
    static const std::map<char32_t, std::uint8_t> hebrew = build(HebrewTable());
    static const std::map<char32_t, std::uint8_t> greek = build(PolytonicGreekTable());
    return font == ScriptFont::Hebrew ? hebrew : greek;
}

// The monotonic letters with tonos and their polytonic twins with oxia, which Unicode holds
// canonically equal.
constexpr std::array<std::pair<char32_t, char32_t>, 9> kTonosTwins = {{{0x03AC, 0x1F71}, {0x03AD, 0x1F73},
                                                                       {0x03AE, 0x1F75}, {0x03AF, 0x1F77},
                                                                       {0x03CC, 0x1F79}, {0x03CD, 0x1F7B},
                                                                       {0x03CE, 0x1F7D}, {0x0390, 0x1FD3},
                                                                       {0x03B0, 0x1FE3}}};

// The base letter of a Greek Extended character, for the letters the table lacks: the
// ranges of the block run letter by letter in groups of eight or sixteen.
char32_t GreekBaseLetter(char32_t c)
{
    struct Range {
        char32_t first, last, base;
    };
    static const Range kRanges[] = {
        {0x1F00, 0x1F07, 0x03B1}, {0x1F08, 0x1F0F, 0x0391}, {0x1F10, 0x1F15, 0x03B5}, {0x1F18, 0x1F1D, 0x0395},
        {0x1F20, 0x1F27, 0x03B7}, {0x1F28, 0x1F2F, 0x0397}, {0x1F30, 0x1F37, 0x03B9}, {0x1F38, 0x1F3F, 0x0399},
        {0x1F40, 0x1F45, 0x03BF}, {0x1F48, 0x1F4D, 0x039F}, {0x1F50, 0x1F57, 0x03C5}, {0x1F59, 0x1F5F, 0x03A5},
        {0x1F60, 0x1F67, 0x03C9}, {0x1F68, 0x1F6F, 0x03A9}, {0x1F70, 0x1F71, 0x03B1}, {0x1F72, 0x1F73, 0x03B5},
        {0x1F74, 0x1F75, 0x03B7}, {0x1F76, 0x1F77, 0x03B9}, {0x1F78, 0x1F79, 0x03BF}, {0x1F7A, 0x1F7B, 0x03C5},
        {0x1F7C, 0x1F7D, 0x03C9}, {0x1F80, 0x1F87, 0x03B1}, {0x1F88, 0x1F8F, 0x0391}, {0x1F90, 0x1F97, 0x03B7},
        {0x1F98, 0x1F9F, 0x0397}, {0x1FA0, 0x1FA7, 0x03C9}, {0x1FA8, 0x1FAF, 0x03A9}, {0x1FB0, 0x1FB7, 0x03B1},
        {0x1FB8, 0x1FBC, 0x0391}, {0x1FC2, 0x1FC7, 0x03B7}, {0x1FC8, 0x1FCC, 0x0397}, {0x1FD0, 0x1FD7, 0x03B9},
        {0x1FD8, 0x1FDB, 0x0399}, {0x1FE0, 0x1FE3, 0x03C5}, {0x1FE4, 0x1FE5, 0x03C1}, {0x1FE6, 0x1FE7, 0x03C5},
        {0x1FE8, 0x1FEB, 0x03A5}, {0x1FEC, 0x1FEC, 0x03A1}, {0x1FF2, 0x1FF7, 0x03C9}, {0x1FF8, 0x1FFC, 0x03A9},
        {0x03AC, 0x03AC, 0x03B1}, {0x03AD, 0x03AD, 0x03B5}, {0x03AE, 0x03AE, 0x03B7}, {0x03AF, 0x03AF, 0x03B9},
        {0x03CC, 0x03CC, 0x03BF}, {0x03CD, 0x03CD, 0x03C5}, {0x03CE, 0x03CE, 0x03C9}, {0x0386, 0x0386, 0x0391},
        {0x0388, 0x0388, 0x0395}, {0x0389, 0x0389, 0x0397}, {0x038A, 0x038A, 0x0399}, {0x038C, 0x038C, 0x039F},
        {0x038E, 0x038E, 0x03A5}, {0x038F, 0x038F, 0x03A9}, {0x0390, 0x0390, 0x03CA}, {0x03B0, 0x03B0, 0x03CB},
    };
    // Both ends of a range belong to it, so U+1F04 falls in the first row and gives U+03B1.
    for (const Range& r : kRanges)
        if (c >= r.first && c <= r.last)
            return r.base;
    // No row has 0 as its base, so 0 can mean "no base letter" and ends the search in TableByte.
    return 0;
}

// Tries the character itself, then its tonos or oxia twin, then its base letter, and gives -1 when
// all fail. The order matters: the twin keeps the accent, the base letter loses it. The recursion
// goes one level deep at most, because no base in GreekBaseLetter's rows lies within one of its
// ranges.
int TableByte(ScriptFont font, char32_t c)
{
    const auto& reverse = ReverseTable(font);
    if (auto found = reverse.find(c); found != reverse.end())
        return found->second;
    if (font != ScriptFont::PolytonicGreek)
        return -1;
    for (const auto& [tonos, oxia] : kTonosTwins) {
        // For example U+1F71 gives U+03AC and the reverse; 0 means that this pair does not concern
        // c.
        const char32_t twin = c == tonos ? oxia : c == oxia ? tonos : 0;
        if (twin)
            if (auto found = reverse.find(twin); found != reverse.end())
                return found->second;
    }
    if (const char32_t base = GreekBaseLetter(c))
        return TableByte(font, base);
    return -1;
}

// The Hebrew vowel points start at U+05B0, just past this range, and so are kept.
bool IsCantillation(char32_t c) { return c >= 0x0591 && c <= 0x05AF; }

}  // namespace

bool IsGreekCharacter(char32_t c) { return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF); }

bool IsHebrewCharacter(char32_t c) { return c >= 0x0590 && c <= 0x05FF; }

FontTableRun EncodeForFontTable(std::string_view utf8, ScriptFont font)
{
    FontTableRun run;
    // The loop has no step of its own: NextCodePoint moves the position through the pointer.
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, &at);
        // Combining accents after a Greek letter have no byte of their own here.
        if (font == ScriptFont::Hebrew ? IsCantillation(c) : (c >= 0x0300 && c <= 0x036F)) {
            // The count takes in Greek combining marks as well as cantillation. Alpha followed by
            // U+0301 leaves just the byte of plain alpha.
            ++run.dropped;
            continue;
        }
        // Stigma, which the table lacks, is the ligature of sigma and tau: written as the two.
        if (font == ScriptFont::PolytonicGreek && (c == 0x03DB || c == 0x03DA)) {
            const bool capital = c == 0x03DA;
            // One character adds two bytes here: U+03DB becomes the bytes of U+03C3 and U+03C4.
            // The table must hold sigma and tau in both cases, since the result is taken as a byte
            // directly.
            run.bytes.push_back(static_cast<std::uint8_t>(TableByte(font, capital ? 0x03A3 : 0x03C3)));
            run.bytes.push_back(static_cast<std::uint8_t>(TableByte(font, capital ? 0x03A4 : 0x03C4)));
            continue;
        }
        const int byte = TableByte(font, c);
        if (byte < 0) {
            ++run.lacking;
            run.bytes.push_back('?');
        } else {
            run.bytes.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return run;
}

std::string DecodeFontTable(const std::uint8_t* bytes, std::size_t length, ScriptFont font)
{
    const u16* table = TableOf(font);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const u16 unit = table[bytes[i]];
        // A zero unit marks an empty slot; the call then converts just this one byte.
        if (unit == 0)
            out += Windows1252ToUtf8(&bytes[i], 1);
        else
            AppendUtf8(out, unit);
    }
    return out;
}

char32_t LatinFaceCharacter(std::uint8_t b)
{
    // Tab, line feed and their kin keep their meaning in the text (C caron at 0x0A included).
    const bool lineControl = b >= 0x09 && b <= 0x0D;
    // The two tests join before the "?:" applies, so either of them alone gives 0.
    return IsWindows1252Character(b) || lineControl ? 0 : LatinTable()[b];
}

int LatinFaceByte(char32_t c)
{
    static const std::map<char32_t, std::uint8_t> reverse = [] {
        std::map<char32_t, std::uint8_t> r;
        // Bytes for which LatinFaceCharacter gives 0 stay out of the map, and emplace keeps the
        // lowest byte when a character occurs twice.
        for (int b = 1; b < 256; ++b)
            if (const char32_t letter = LatinFaceCharacter(static_cast<std::uint8_t>(b)))
                r.emplace(letter, static_cast<std::uint8_t>(b));
        return r;
    }();
    const auto found = reverse.find(c);
    return found == reverse.end() ? -1 : found->second;
}
