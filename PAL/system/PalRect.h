// The PAL rectangle (origin and extent, converted to and from the platform's rectangle at
// every drawing call) and the PAL point.
#pragma once

#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

struct PalRect {
    i16 x = 0;
    i16 y = 0;
    i16 width = 0;
    i16 height = 0;
};
static_assert(sizeof(PalRect) == 8);

inline RECT ToRect(const PalRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

inline PalRect ToPalRect(const RECT& r)
{
    return PalRect{static_cast<i16>(r.left), static_cast<i16>(r.top), static_cast<i16>(r.right - r.left),
                   static_cast<i16>(r.bottom - r.top)};
}

// A point in draw-window coordinates, as the pen services keep it.
struct PalPoint {
    u16 x = 0;
    u16 y = 0;
};
static_assert(sizeof(PalPoint) == 4);
