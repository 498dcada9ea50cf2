// The tag arguments the commentary and Strong's formatters share, each read only up to the
// end of the text (its NUL): a cut argument gives nothing.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

// The letter units of an H or G tag: 3-character base-52 units from tag + 1 up to a space.
// The result is escape + one character per unit + "$< ", the space written back; with
// dropWide a unit of 256 or more gives no character, else its low byte stands. *consumed
// counts the letter, the units and the space. Null when the text ends before the space.
void* ExpandLetterUnits(const u8* tag, const char* escape, bool dropWide, u16* consumed);

// Three base-52 digits after the tag letter, as 32 bits; false when the text ends first.
bool ReadTagNumber(const u8* tag, u32* out);

// The output "$C" + the number's text + "$<" of a Strong's reference, with the length of
// the number's text.
void* StrongsReferenceText(const char* open, u32 code, const char* close, u16* textLength);
