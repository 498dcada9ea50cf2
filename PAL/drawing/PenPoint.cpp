/*
 * Keeps the last pen position in the draw state as two 16-bit values and reads it back, as stored
 * or relative to the draw window, while the button state is asked for at the time of the call.
 */
#include "PAL/drawing/PenPoint.h"

#include "PAL/drawing/DrawState.h"
#include "host/win/WinUser.h"

void EvtSetPenPoint(i16 x, i16 y)
{
    DrawState& state = TheDrawState();
    POINT p{x, y};
    MapWindowPoints(state.ActiveForm(), state.DrawWindow(), &p, 1);
    ClientToScreen(state.ActiveForm(), &p);
    state.SetPenPoint(static_cast<u16>(p.x), static_cast<u16>(p.y));
}

void EvtGetPenPoint(POINT* out)
{
    DrawState& state = TheDrawState();
    // The cast brings back the sign lost in unsigned storage: 0xFFF6 is read as -10, as found on a
    // monitor left of the primary one.
    out->x = static_cast<i16>(state.PenX());
    out->y = static_cast<i16>(state.PenY());
}

void EvtGetPen(i16* x, i16* y, u8* penDown)
{
    POINT p;
    EvtGetPenPoint(&p);
    ScreenToClient(TheDrawState().DrawWindow(), &p);
    if (x)
        *x = static_cast<i16>(p.x);
    if (y)
        *y = static_cast<i16>(p.y);
    if (penDown)
        *penDown = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? 1 : 0;
}
