// Byte-order conversion of stored text styles and the two display-preference adjustments.
#include "content/styles/TextStyle.h"

#include <cstring>

#include "PAL/data/BigEndian.h"

namespace {

// The u16 and i16 fields, then the u32 fields, by offset; every other byte is a u8 or i8.
constexpr std::size_t kWordOffsets[] = {2, 4, 10, 16, 18, 20, 22, 26, 28, 32, 34, 42, 44, 52,
                                        54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76};
constexpr std::size_t kLongOffsets[] = {6, 12, 36, 46};

}  // namespace

void ConvertTextStyle(const u8* src, TextStyle* dst)
{
    u8 bytes[sizeof(TextStyle)];
    std::memcpy(bytes, src, sizeof bytes);
    for (std::size_t offset : kWordOffsets) {
        u16 value = ReadBigEndian16(bytes + offset);
        std::memcpy(bytes + offset, &value, sizeof value);
    }
    for (std::size_t offset : kLongOffsets) {
        u32 value = ReadBigEndian32(bytes + offset);
        std::memcpy(bytes + offset, &value, sizeof value);
    }
    std::memcpy(static_cast<void*>(dst), bytes, sizeof bytes);
}

void ForceBoldStyle(TextStyle* style)
{
    if (style->fontGroupPresent == 0) {
        // Bytes 16 to 25: the font group and the rise.
        std::memset(reinterpret_cast<u8*>(style) + offsetof(TextStyle, fontGroupPresent), 0,
                    offsetof(TextStyle, underlineGroupPresent) - offsetof(TextStyle, fontGroupPresent));
        style->fontGroupPresent = 1;
        style->fontFlags = kFontFlagsOr | kFontFlagBold;
        return;
    }
    u16 operation = style->fontFlags & kFontFlagsOperationMask;
    if (operation == kFontFlagsSet || operation == kFontFlagsOr)
        style->fontFlags |= kFontFlagBold;
    else if (operation == kFontFlagsClear)
        style->fontFlags &= static_cast<u16>(~kFontFlagBold);
}

void StripStyleColours(TextStyle* style)
{
    style->textColourPresent = 0;
    style->backColourPresent = 0;
    style->underlineColourPresent = 0;
    style->paragraphColourPresent = 0;
}
