// The byte tables that map the 8-bit text of content modules to UTF-16 for the TrueType
// families: 256 units indexed by the byte, 0 = convert the byte with the code page.
#pragma once

#include "PAL/system/PalTypes.h"

// Bytes a..z give A..Z; every other entry is 0.
const u16* UpperCaseTable();
const u16* HebrewTable();
const u16* GreekTable();
const u16* CyrillicTable();
// Symbols below 0x20, ASCII, the Western letters the special faces have, and the letters of
// transliterations (e with breve, o with macron, ...) in bytes the code page leaves unused.
const u16* LatinTable();
const u16* PolytonicGreekTable();
