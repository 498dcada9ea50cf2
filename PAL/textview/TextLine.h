// The records of the text view's layout: one per laid-out line, one per position mark
// met, and the attributes handed to the word decorators for each piece of a word.
#pragma once

#include "PAL/system/PalTypes.h"

struct TextLine {
    u16 run;  // index in the run table of the style at the line's first byte
    u16 offset;
    u16 length;  // with the spaces and codes that end the line
    u16 height;
    u16 base;  // from the line's top to the bottom of an unshifted character cell
    u16 justifyExtra;
    u16 justifyRemainder;
    u16 alignOffset;
    u8 paragraphStart;
    u8 drawn;
};
static_assert(sizeof(TextLine) == 18);

struct TextAnchor {
    u16 id;
    u16 line;
    u16 offset;  // of the byte behind the mark, from the line's offset
};
static_assert(sizeof(TextAnchor) == 6);

struct TextAttributeEntry {
    u32 colour;
    u8 level;
};
static_assert(sizeof(TextAttributeEntry) == 8);

// Entries: 0 text, 1 character background, 2 text line, 3 margin fill, 4 gap fill,
// 5 line-end fill, 6 gap line, 7 decorator line kind (its colour field holds the kind).
struct TextAttributes {
    TextAttributeEntry entries[8];
    u16 length;
    u32 flags;
};
static_assert(sizeof(TextAttributes) == 72);

constexpr u32 kAttrFillGap = 1;
constexpr u32 kAttrFillMargin = 2;
constexpr u32 kAttrFillLineEnd = 4;
constexpr u32 kAttrFillBox = 8;
constexpr u32 kAttrDecoratorLine = 0x10;
constexpr u32 kAttrLineUnderGap = 0x20;
