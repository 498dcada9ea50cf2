// The font request of styled text (family, variant, size index, style) and the font key
// by which the font manager's cache and the font factories know a family and variant.
#pragma once

#include "PAL/system/PalTypes.h"

struct FontSpec {
    u16 family;     // 0..11; 0 is the layer's default family
    u16 variant;    // 0..10; within family 0 an 8-bit encoding or a special face
    u16 sizeIndex;  // 0..3, small to large
    u16 style;      // 0 plain, 1 italic, 2 bold, 3 bold italic
};
static_assert(sizeof(FontSpec) == 8);

constexpr u16 kFontFamilyCount = 12;
constexpr u16 kFontVariantCount = 11;
constexpr u16 kFontSizeCount = 4;

constexpr u32 MakeFontKey(u16 family, u16 variant) { return family | static_cast<u32>(variant) << 16; }
constexpr u16 FontKeyFamily(u32 key) { return static_cast<u16>(key & 0xFFFF); }
constexpr u16 FontKeyVariant(u32 key) { return static_cast<u16>(key >> 16); }

constexpr bool IsBoldStyle(u16 style) { return style == 2 || style == 3; }
constexpr bool IsItalicStyle(u16 style) { return style == 1 || style == 3; }
