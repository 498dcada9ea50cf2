// Bitmap resources: RT_BITMAP resources of the program hold PNG bytes, decoded here into
// a bitmap that the drawing calls can select and copy.
#pragma once

#include "host/win/WinTypes.h"

// A new 32-bit bitmap of the PNG in RT_BITMAP resource `name`, or null when there is no
// such resource or its bytes are not a PNG. Translucent pixels are laid over white, as
// the resource editor shows them. The caller deletes the bitmap.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
