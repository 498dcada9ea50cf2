// The text of a Strong's number code (number x 5 + suffix): 'H' or 'G', up to four digits
// and an optional suffix letter, as in H3, G2b.
#pragma once

#include "PAL/system/PalTypes.h"

using StrongsNumberCode = u32;

u16 StrongsNumberTextLength(StrongsNumberCode code);
// Writes the text without a terminator and advances the cursor by StrongsNumberTextLength.
void AppendStrongsNumber(u8** cursor, StrongsNumberCode code);
// Whether the number lies in 1..9999 or 10001..19999.
bool IsValidStrongsNumber(StrongsNumberCode code);
