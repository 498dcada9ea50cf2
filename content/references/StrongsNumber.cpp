// Strong's number texts.
#include "content/references/StrongsNumber.h"

#include "content/references/MarkupNumbers.h"

namespace {

constexpr u16 kGreekBase = 10000;
constexpr u16 kMostShown = 9999;

u16 NumberOf(StrongsNumberCode code) { return static_cast<u16>(code / 5); }
u16 SuffixOf(StrongsNumberCode code) { return static_cast<u16>(code % 5); }

// The number as shown: Greek numbers without their base; an invalid code's number is
// clamped to four digits so that the text never outgrows its length.
u16 ShownNumber(StrongsNumberCode code)
{
    u16 number = NumberOf(code);
    if (number > kGreekBase)
        number = static_cast<u16>(number - kGreekBase);
    return number > kMostShown ? kMostShown : number;
}

}  // namespace

bool IsValidStrongsNumber(StrongsNumberCode code)
{
    u16 number = NumberOf(code);
    return code / 5 <= 0xFFFF && ((number >= 1 && number <= 9999) || (number >= 10001 && number <= 19999));
}

u16 StrongsNumberTextLength(StrongsNumberCode code)
{
    u16 number = ShownNumber(code);
    u16 digits = number >= 1000 ? 4 : number >= 100 ? 3 : number >= 10 ? 2 : 1;
    return static_cast<u16>(1 + digits + (SuffixOf(code) ? 1 : 0));
}

void AppendStrongsNumber(u8** cursor, StrongsNumberCode code)
{
    *(*cursor)++ = NumberOf(code) > kGreekBase ? 'G' : 'H';
    AppendDecimal(cursor, ShownNumber(code));
    if (SuffixOf(code))
        *(*cursor)++ = static_cast<u8>('a' + SuffixOf(code) - 1);
}
