// Reading the shared tag arguments without passing the end of the text.
#include "study/modules/StudyTags.h"

#include "content/formatters/MarkupWriter.h"
#include "content/formatters/SheetStyle.h"
#include "content/modules/TextSectionHeader.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/StrongsNumber.h"

// Expands tags into marked-up text and loads letter styles, reading no further than the text's
// closing NUL. ExpandStrongsTextTag chooses by the tag letter: R goes through ReadTagNumber and
// StrongsReferenceText, H and G through this function. A null result means that nothing was
// expanded, and the consumed count then must not be used.
void* ExpandLetterUnits(const u8* tag, const char* escape, bool dropWide, u16* consumed)
{
    MarkupWriter out;
    out.Append(escape);
    u32 at = 1;
    while (tag[at] != ' ') {
        // The bytes are tested in order, so none after a NUL is read. The limit on the position
        // keeps the final count within 16 bits.
        if (tag[at] == 0 || tag[at + 1] == 0 || tag[at + 2] == 0 || at > 0xFFFF - 4)
            return nullptr;
        // A unit with a byte that is no digit stands for 0xFFFF as a whole.
        const bool valid = Base52Digit(tag[at]) >= 0 && Base52Digit(tag[at + 1]) >= 0 && Base52Digit(tag[at + 2]) >= 0;
        const u16 value = valid ? DecodeBase52(tag + at) : 0xFFFF;
        // With dropWide a unit of 300 vanishes; without it the low byte, 44, is written. An
        // invalid unit likewise vanishes or becomes 0xFF.
        if (!dropWide || value < 256)
            out.AppendByte(static_cast<u8>(value));
        at += 3;
    }
    out.Append("$< ");
    *consumed = static_cast<u16>(at + 1);
    return out.Take();
}

bool ReadTagNumber(const u8* tag, u32* out)
{
    if (tag[1] == 0 || tag[2] == 0 || tag[3] == 0)
        return false;
    *out = DecodeBase52Wide(tag + 1);
    return true;
}

void* StrongsReferenceText(const char* open, u32 code, const char* close, u16* textLength)
{
    // A letter, five digits at most (the number is 16 bits) and a suffix.
    u8 number[8];
    u8* cursor = number;
    AppendStrongsNumber(&cursor, code);
    // The buffer has no terminator, so the length comes from how far the cursor moved.
    const auto length = static_cast<u16>(cursor - number);
    MarkupWriter out;
    out.Append(open);
    out.Append(number, length);
    out.Append(close);
    *textLength = length;
    return out.Take();
}

const u8* LoadLetterStyle(VerseStyleGroup& group, u16 sheet, u16 entry, bool inTable, u16 fontClass,
                          u16* outFontClass, const TextSectionHeader* text)
{
    if (!LoadSheetStyle(sheet, entry, inTable, &group))
        group.style = TextStyle{};
    // Class 0 leaves the caller's value as it was, so the caller must set it beforehand.
    if (outFontClass && fontClass != 0)
        *outFontClass = fontClass;
    // The group is reused from letter to letter, so a flag set earlier has to be cleared.
    group.runFlags &= static_cast<u16>(~kRunFlagWords);
    group.language = text ? text->language : 0x454E;
    return reinterpret_cast<const u8*>(&group);
}

void* ExpandStrongsTextTag(const u8* tag, u16* outConsumed, u32* referenceCode, u16* referenceLength)
{
    switch (tag[0]) {
    case 'R': {
        void* out = ReadTagNumber(tag, referenceCode) ? StrongsReferenceText("$C", *referenceCode, "$<", referenceLength)
                                                      : nullptr;
        if (out)
            *outConsumed = 4;
        return out;
    }
    case 'H':
        return ExpandLetterUnits(tag, "$H", true, outConsumed);
    case 'G':
        return ExpandLetterUnits(tag, "$G", true, outConsumed);
    default:
        return nullptr;
    }
}
