// The location kinds that stand at a verse of the Bible, whose value is that verse: the
// current verse of the history is taken from them.
#pragma once

#include "PAL/system/PalTypes.h"

inline bool IsBiblePositionKind(u16 kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11 || kind == 24;
}
