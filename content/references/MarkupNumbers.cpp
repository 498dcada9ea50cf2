// Base-52 numbers, decimal digits and chapter labels of the markup.
#include "content/references/MarkupNumbers.h"

#include <cstring>

namespace {

// Decodes three-letter base-52 numbers and writes decimal numbers and chapter labels through a
// cursor that it moves on, adding no terminator.
constexpr u16 kLetteredBook = 70;
constexpr u16 kPlainLabelVariant = 7;
constexpr char kLetteredLabels[] = "A123B4CD5678E91F";
constexpr u16 kLetteredChapterCount = sizeof kLetteredLabels - 1;
constexpr u16 kTenthChapterIndex = 14;

u32 DigitOrMax(u8 c)
{
    int digit = Base52Digit(c);
    return digit < 0 ? 0xFFFF : static_cast<u32>(digit);
}

}  // namespace

int Base52Digit(u8 c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 26;
    return -1;
}

// Even three invalid bytes stay within 32 bits, as 65535 * 2757 is about 181 million. "bac" gives
// 1 * 2704 + 0 * 52 + 2 = 2706.
u32 DecodeBase52Wide(const u8* p) { return DigitOrMax(p[0]) * 2704 + DigitOrMax(p[1]) * 52 + DigitOrMax(p[2]); }

u16 DecodeBase52(const u8* p) { return static_cast<u16>(DecodeBase52Wide(p)); }

void AppendDecimal(u8** cursor, int value)
{
    char digits[12];
    int count = 0;
    // Negative values print as 0, and the do loop makes sure that 0 still yields one digit.
    unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest);
    while (count)
        *(*cursor)++ = static_cast<u8>(digits[--count]);
}

void AppendChapterLabel(u16 textVariant, u8** cursor, u16 book, u16 chapter)
{
    // Chapters beyond the lettered run (none in the tables) fall back to plain numbers.
    if (book == kLetteredBook && textVariant != kPlainLabelVariant && chapter < kLetteredChapterCount) {
        *(*cursor)++ = static_cast<u8>(kLetteredLabels[chapter]);
        // The table holds one character per chapter, so index 14 takes its '1' from there and its
        // '0' here; index 15 is 'F'.
        if (chapter == kTenthChapterIndex)
            *(*cursor)++ = '0';
        return;
    }
    AppendDecimal(cursor, chapter + 1);
}
