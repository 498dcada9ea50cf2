// The remembered pen point: stored by the message filter and the form client window,
// read back by tap-and-hold and the gadgets.
#pragma once

#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

// Remembers a point given in the client coordinates of the active form window.
void EvtSetPenPoint(i16 x, i16 y);
// The remembered point in screen coordinates.
void EvtGetPenPoint(POINT* out);
// The remembered point in the client coordinates of the draw window, and whether the pen
// is down at this moment.
void EvtGetPen(i16* x, i16* y, u8* penDown);
