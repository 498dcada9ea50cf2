// Bitmaps by resource id, and the deletion of the platform objects they and other drawing
// calls hand out.
#pragma once

#include "PAL/system/PalTypes.h"
#include "host/gdi/WinGdi.h"

// The bitmap of bitmap resource `id` from the class library's resource module, or null
// when there is none or it cannot be decoded; *out gets the same value. The caller deletes
// it with DeleteBitmap.
HBITMAP LoadBitmapResource(u16 id, HBITMAP* out);
// Both delete the object when the handle is not null.
void DeleteBitmap(HBITMAP bitmap);
void DeleteGdiObject(HGDIOBJ object);
