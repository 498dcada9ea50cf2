// The style letters of Strong's articles, shared by the lexicon popup and the kind-4
// dictionary articles.
#pragma once

#include "PAL/system/PalTypes.h"

struct VerseStyleGroup;

// The sheet entry of a letter and the font class it sets (0: the text view's); false for a
// letter outside the table.
bool StrongsLetterStyle(u8 letter, u16* entry, u16* fontClass);
