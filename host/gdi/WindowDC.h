// What the window manager needs of the drawing layer: device contexts on the screen
// that it places and clips to a window's visible part.
#pragma once

#include "host/gdi/Region.h"
#include "host/win/WinTypes.h"

namespace host::gdi {

// A device context on the screen whose logical (0, 0) is `origin` in screen
// coordinates; nothing outside `visible` (screen coordinates) is ever drawn.
HDC CreateScreenDC(POINT origin, const Region& visible);
void DestroyScreenDC(HDC hdc);

}  // namespace host::gdi
