// The tokenizer of text view markup: words, style letters, breaks, position marks and
// tags, read from 8-bit text that ends at a NUL or at the end of its block.
#pragma once

#include "PAL/system/PalTypes.h"

enum MarkupKind : u32 {
    kMarkupEnd = 0,
    kMarkupText = 1,
    kMarkupTag = 2,
    kMarkupParagraphBreak = 3,
    kMarkupLineBreak = 4,
    kMarkupTab = 5,
    kMarkupVerticalTab = 6,
    kMarkupStyleLetter = 8,
    kMarkupPositionMark = 9,
};

struct MarkupToken {
    u32 kind;
    const u8* text;    // a word (kinds 1 and 2; null for a tag without a word)
    u16 length;
    u8 letter;         // kind 8
    u16 markID;        // kind 9
    const u8* tagStart;  // kind 2: the "$" of "$@"
};

// Reads the token at p (spaces skipped); returns the pointer behind it, or for a tag the
// pointer to its letter. Never reads at or past `end`: the end of the block ends the text.
const u8* TokenizeMarkup(const u8* p, const u8* end, MarkupToken* token);
