// The Palm-style rectangle calls over the layer's PalRect.
#pragma once

#include "PAL/system/PalRect.h"

// Shrinks by `inset` on every side (grows when negative).
void RctInsetRectangle(PalRect* rect, i16 inset);
// The right and bottom edges are outside.
bool RctPtInRectangle(i16 x, i16 y, const PalRect* rect);
// Writes the intersection and returns true; rectangles that do not meet (touching at an
// edge included) give false and leave `out` as it was.
bool RctGetIntersection(const PalRect* a, const PalRect* b, PalRect* out);
