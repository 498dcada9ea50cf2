// The resolved style of a run of text view markup: colours, font, text line, paragraph
// values; two runs with all fields equal are the same run.
#pragma once

#include "PAL/system/PalTypes.h"

#include <cstdint>

struct TextRunStyle {
    u8 hidden;
    u32 textColour;
    u32 backColour;
    u16 fontId;     // family + 1 (1..12); 0 = none set
    u16 fontClass;  // variant + 1
    u16 sizeStep;   // 1..4
    u16 fontFlags;  // bit 0 italic, bit 1 bold
    std::int8_t rise;
    u16 linePosition;
    u8 lineWordsOnly;
    u16 lineStyle;
    u32 lineColour;
    u8 lineInTextColour;
    u32 paraColour;
    u8 breaksAsSpaces;
    i16 paraValueA;
    i16 paraValueB;
    u16 alignment;
    i16 leftMargin;
    i16 rightMargin;
    i16 firstIndent;
    u16 runFlags;
    u16 language;

    bool operator==(const TextRunStyle&) const = default;
    bool IsItalic() const { return (fontFlags & 1) != 0; }
};
static_assert(sizeof(TextRunStyle) == 60);

// Change flags of a style letter: what the draw state must take again.
constexpr u32 kChangeTextColour = 1;
constexpr u32 kChangeBackColour = 2;
constexpr u32 kChangeFont = 4;
constexpr u32 kChangeLineColour = 8;
constexpr u32 kChangeLineInText = 16;
constexpr u32 kChangeParaColour = 32;
constexpr u32 kChangeAll = 0xFFFFFFFF;

// Alignments.
constexpr u16 kAlignCentre = 2;
constexpr u16 kAlignRight = 3;
constexpr u16 kAlignJustified = 4;
