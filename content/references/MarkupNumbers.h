// Numbers as module markup carries and shows them: base-52 letter runs, decimal digits and
// chapter labels (lettered for the Greek Esther of most texts).
#pragma once

#include "PAL/system/PalTypes.h"

// Three base-52 digits, most significant first ('a'-'z' 0-25, 'A'-'Z' 26-51; any other byte
// counts as 0xFFFF), modulo 65536; the wide form keeps 32 bits.
u16 DecodeBase52(const u8* p);
u32 DecodeBase52Wide(const u8* p);
// One base-52 digit, or -1 for a byte that is none.
int Base52Digit(u8 c);
// Writes the decimal digits of value (no terminator) and advances the cursor.
void AppendDecimal(u8** cursor, int value);
// The label of a zero-based chapter; book 70 is lettered unless the text variant is 7.
void AppendChapterLabel(u16 textVariant, u8** cursor, u16 book, u16 chapter);
