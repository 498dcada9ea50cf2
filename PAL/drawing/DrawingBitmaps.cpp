// Bitmaps copied through a memory device context, transparent copies, and pictures of the
// image kit drawn with the brush origin at their corner.
#include "PAL/drawing/DrawingPrimitives.h"

#include "PAL/drawing/ColorTable.h"
#include "PAL/drawing/DrawState.h"
#include "host/gdi/WinGdi.h"
#include "host/image/Picture.h"

namespace {

// Draws onto the draw state's device context, which AcquireDC supplies; without one nothing is
// drawn. Plain and transparent copies share a helper that selects the source bitmap into a
// temporary memory context and copies it at full size. Pictures draw themselves. The bitmap query
// needs no context.
enum class Copy { Opaque, Transparent };

void DrawBitmapAt(HBITMAP bitmap, i16 x, i16 y, Copy copy, u32 transparentColor)
{
    HDC dc = TheDrawState().AcquireDC();
    if (!dc || !bitmap)
        return;
    BITMAP size;
    if (!GetObjectW(bitmap, sizeof size, &size))
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    if (copy == Copy::Opaque)
        BitBlt(dc, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    else
        TransparentImage(dc, x, y, size.bmWidth, size.bmHeight, HANDLE(memory), 0, 0, size.bmWidth, size.bmHeight,
                         ToPlatformColor(transparentColor));
    // The bitmap has to leave the memory context before that is deleted, so that the caller can
    // select or delete it afterwards.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

}  // namespace

void WinDrawBitmap(HBITMAP bitmap, i16 x, i16 y) { DrawBitmapAt(bitmap, x, y, Copy::Opaque, 0); }

void WinDrawBitmapTransparent(HBITMAP bitmap, i16 x, i16 y, u32 transparentColor)
{
    DrawBitmapAt(bitmap, x, y, Copy::Transparent, transparentColor);
}

void WinDrawImage(host::image::Picture* const* image, i16 x, i16 y)
{
    if (!image || !*image || !(*image)->HasPixels())
        return;
    HDC dc = TheDrawState().AcquireDC();
    if (!dc)
        return;
    POINT previousOrigin;
    // Pattern brushes selected from here on start at the picture's corner. The old origin goes
    // back because the context is kept for later drawing.
    SetBrushOrgEx(dc, x, y, &previousOrigin);
    (*image)->Draw(dc, x, y);
    SetBrushOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
}

int WinGetBitmapInfo(HBITMAP bitmap, u16* width, u16* height, u16* rowBytes)
{
    BITMAP description;
    // On failure the out values stay as they were.
    if (!bitmap || !GetObjectW(bitmap, sizeof description, &description))
        return 0;
    if (width)
        *width = static_cast<u16>(description.bmWidth);
    if (height)
        *height = static_cast<u16>(description.bmHeight);
    if (rowBytes)
        *rowBytes = static_cast<u16>(description.bmWidthBytes);
    return 1;
}
