// The display settings of the reader's preferences that the formatters read: markers shown
// or hidden, the Strong's number mode, paragraphs or verses, bold text, colours, note marks.
#pragma once

#include "PAL/system/PalTypes.h"

enum StrongsMode : u32 {
    kStrongsNumbers = 0,
    kStrongsMarksOnly = 1,
    kStrongsHidden = 2,
};

enum ArrangeTextBy : u32 {
    kArrangeByParagraphs = 0,
    kArrangeByVerses = 1,
};

// 20 bytes inside the preference record, stored as laid out here.
struct DisplayPrefs {
    u32 textSize;
    u8 showCrossReferences;  // 0 off
    u8 showFootnotes;        // 0 off
    u8 padding6[2];
    u32 strongsNumbers;  // StrongsMode, one u32 over the stored u16 and its padding
    u32 arrangeTextBy;  // ArrangeTextBy
    u8 boldFormatting;
    u8 applyColours;
    u8 viewLastLine;
    u8 markUserNotes;
};
static_assert(sizeof(DisplayPrefs) == 20);
