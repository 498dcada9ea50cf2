// A 32-bit tag made of two pseudo-random numbers, the first in the high half: the launch
// tags.
#pragma once

#include "PAL/system/SystemServices.h"

inline u32 NewRandomTag()
{
    u32 high = static_cast<u16>(SysRandom(0));
    u32 low = static_cast<u16>(SysRandom(0));
    return high << 16 | low;
}
