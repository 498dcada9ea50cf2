// One button of a button bar or a menu bar, as code and TLBR resources describe it, and
// the reading of its stored 52-byte form.
#pragma once

#include "PAL/system/PalTypes.h"

namespace host::image {
class Picture;
}

// The address of an owner's picture pointer, as the drawing services take pictures.
using ImageObject = host::image::Picture* const*;

// Flag bits.
constexpr u8 kButtonHidden = 0x01;
constexpr u8 kButtonAlignMask = 0x06;  // 0 centred, 1 (and 3) left and top, 2 right and bottom
constexpr u8 kButtonAlignShift = 1;
constexpr u8 kButtonBold = 0x08;
constexpr u8 kButtonDisabled = 0x10;
constexpr u8 kButtonAutoSize = 0x20;  // menu bars only

constexpr u16 kButtonTextSize = 32;

// The image object is a native pointer, so the record is 4 bytes longer than its stored
// form on a 64-bit host; everything after it keeps its stored order.
#pragma pack(push, 4)
struct ButtonRecord {
    u16 commandID;    // 0 = a spacer: drawn and sized, never selected
    u16 bitmapID;     // bitmap resource, 0 = none
    ImageObject image;  // drawn instead of the bitmap when set
    char text[kButtonTextSize];  // NUL-ended 8-bit text, empty = none
    u8 fixedWidth;    // 0 = measured
    u8 flags;
    u8 padding[2];
    u32 textColor;    // 0x00RRGGBB
    u32 backColor;    // 0x00RRGGBB
};
#pragma pack(pop)
static_assert(sizeof(ButtonRecord) == 48 + sizeof(void*));

constexpr u32 kStoredButtonRecordSize = 52;

// A button of a bar's own making: its command, picture, flags and width, no text, colours 0.
ButtonRecord MakeButtonRecord(u16 command, u16 bitmapID, u8 flags, u8 fixedWidth);

// Reads a stored record (little-endian, as TLBR resources hold it). The stored image
// object is ignored: a resource cannot name a live picture. The text always ends within
// its field.
ButtonRecord ReadStoredButtonRecord(const u8* bytes);
