/*
 * Does its rectangle arithmetic on edges: origin and extent are widened to left, top, right and
 * bottom, and a resulting rectangle is narrowed back to 16 bits.
 */
#include "PAL/system/Rectangles.h"

#include <algorithm>

void RctInsetRectangle(PalRect* rect, i16 inset)
{
    if (!rect)
        return;
    RECT r = ToRect(*rect);
    r.left += inset;
    r.top += inset;
    // Both edges move, so x 10, width 20 and inset 3 give 13 to 27, a width of 14.
    r.right -= inset;
    r.bottom -= inset;
    *rect = ToPalRect(r);
}

bool RctPtInRectangle(i16 x, i16 y, const PalRect* rect)
{
    if (!rect)
        return false;
    RECT r = ToRect(*rect);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool RctGetIntersection(const PalRect* a, const PalRect* b, PalRect* out)
{
    if (!a || !b || !out)
        return false;
    // Both inputs are copied before the write, so `out` may be one of them.
    RECT ra = ToRect(*a), rb = ToRect(*b);
    RECT r{std::max(ra.left, rb.left), std::max(ra.top, rb.top), std::min(ra.right, rb.right), std::min(ra.bottom, rb.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        return false;
    *out = ToPalRect(r);
    return true;
}
