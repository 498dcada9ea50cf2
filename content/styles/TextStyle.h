// The 78-byte character and paragraph style of the style sheets: a set of nested groups,
// each counting only when its presence word is set. Stored big-endian; converted in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "PAL/system/PalTypes.h"

using i8 = std::int8_t;

// A native-order u32 that the record keeps at offsets a u32 could not be aligned to: held
// as bytes, read and written by value, so no reference to a misaligned u32 ever exists.
class UnalignedU32 {
public:
    operator u32() const
    {
        u32 value;
        std::memcpy(&value, m_bytes, sizeof value);
        return value;
    }
    UnalignedU32& operator=(u32 value)
    {
        std::memcpy(m_bytes, &value, sizeof value);
        return *this;
    }

private:
    u8 m_bytes[4];
};
static_assert(sizeof(UnalignedU32) == 4 && alignof(UnalignedU32) == 1);

struct TextStyle {
    u8 hiddenPresent;
    u8 hidden;
    u16 characterGroupPresent;
    u16 textColourPresent;
    UnalignedU32 textColour;
    u16 backColourPresent;
    UnalignedU32 backColour;
    u16 fontGroupPresent;
    u16 fontFamily;  // family + 1, 0 = keep
    u16 sizeStep;    // size index + 1, 0 = keep
    u16 fontFlags;   // operation in the top 4 bits, value (bit 0 italic, bit 1 bold) below
    u8 risePresent;
    i8 rise;
    u16 underlineGroupPresent;
    u16 underlinePosition;  // 1 below the base line, other values through the middle
    u8 spansPresent;
    u8 underlineSpansSpace;
    u16 underlineLines;  // 2 one line, 3 two lines, other values none
    u16 underlineColourPresent;
    UnalignedU32 underlineColour;
    u8 textColourLinePresent;
    u8 lineInTextColour;
    u16 paragraphGroupPresent;
    u16 paragraphColourPresent;
    UnalignedU32 paragraphColour;
    u8 lineFeedPresent;
    u8 lineFeedAsSpace;
    u16 extraGroupPresent;
    u16 firstExtraPresent;
    i16 firstExtra;
    u16 secondExtraPresent;
    i16 secondExtra;
    u16 alignment;
    u16 marginGroupPresent;
    u16 leftMarginPresent;
    i16 leftMargin;
    u16 rightMarginPresent;
    i16 rightMargin;
    u16 firstLineIndentPresent;
    i16 firstLineIndent;
};
static_assert(sizeof(TextStyle) == 78 && std::is_trivially_copyable_v<TextStyle>);
static_assert(offsetof(TextStyle, textColour) == 6 && offsetof(TextStyle, fontGroupPresent) == 16);
static_assert(offsetof(TextStyle, risePresent) == 24 && offsetof(TextStyle, underlineColour) == 36);
static_assert(offsetof(TextStyle, paragraphGroupPresent) == 42 && offsetof(TextStyle, lineFeedPresent) == 50);
static_assert(offsetof(TextStyle, extraGroupPresent) == 52 && offsetof(TextStyle, marginGroupPresent) == 64);
static_assert(offsetof(TextStyle, firstLineIndent) == 76);

constexpr u16 kFontFlagsOperationMask = 0xF000;
constexpr u16 kFontFlagsValueMask = 0x0FFF;
constexpr u16 kFontFlagsSet = 0x1000;
constexpr u16 kFontFlagsOr = 0x2000;
constexpr u16 kFontFlagsXor = 0x3000;
constexpr u16 kFontFlagsClear = 0x4000;
constexpr u16 kFontFlagItalic = 0x0001;
constexpr u16 kFontFlagBold = 0x0002;

// Copies the 78 stored bytes and turns every u16 and u32 field to native order; the
// byte fields are copied as they are. src and dst may be the same record.
void ConvertTextStyle(const u8* src, TextStyle* dst);
// The bold-text display preference, on a converted record.
void ForceBoldStyle(TextStyle* style);
// The colours-off display preference: clears the presence words, keeps the values.
void StripStyleColours(TextStyle* style);
