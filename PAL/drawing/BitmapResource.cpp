/*
 * Loads bitmaps by id from the module AfxGetResourceHandle gives, and deletes GDI objects, passing
 * over null handles such as a failed load returns.
 */
#include "PAL/drawing/BitmapResource.h"

#include "host/classlib/ResourceHandle.h"
#include "host/image/LoadBitmap.h"
#include "host/win/WinConstants.h"

HBITMAP LoadBitmapResource(u16 id, HBITMAP* out)
{
    *out = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    return *out;
}

void DeleteBitmap(HBITMAP bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
}

void DeleteGdiObject(HGDIOBJ object)
{
    if (object)
        DeleteObject(object);
}
