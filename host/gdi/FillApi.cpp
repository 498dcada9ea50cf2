// Rectangle fills and single pixels: FillRect, FrameRect, InvertRect, PatBlt,
// SetPixel and GetPixel.
#include <algorithm>

#include "host/gdi/DrawTarget.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/RasterOps.h"
#include "host/gdi/SystemColors.h"
#include "host/gdi/WinGdi.h"

using host::gdi::BrushObject;
using host::gdi::BrushSampler;
using host::gdi::DrawTarget;
using host::gdi::TargetOf;

namespace {

// Cannot be mistaken for a pixel, since ColorRefFromPixel leaves the top byte zero.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Fills a logical rectangle with a brush through a ternary raster operation.
bool Fill(HDC hdc, const RECT& logical, const BrushObject* brush, DWORD rop)
{
    // The result tells only whether there was a canvas to draw on. A fill that is clipped away, or
    // that needs a pattern and has a null brush, still succeeds.
    DrawTarget t = TargetOf(hdc);
    if (!t.IsValid())
        return false;
    host::gdi::FillWithRop3(t, t.ToCanvas(logical), BrushSampler(brush, t), host::gdi::Rop3Table(rop));
    return true;
}

const BrushObject* SelectedBrush(HDC hdc)
{
    host::gdi::DeviceContext* dc = host::gdi::FindDc(hdc);
    return dc ? host::gdi::ObjectTable::Instance().Find<BrushObject>(dc->state.brush, true) : nullptr;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    const BrushObject* b = host::gdi::BrushFromHandle(brush);
    if (!rect || !b)
        return 0;
    return Fill(hdc, *rect, b, PATCOPY) ? 1 : 0;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    const BrushObject* b = host::gdi::BrushFromHandle(brush);
    if (!rect || !b)
        return 0;
    const RECT& r = *rect;
    // Without this test the bands of an empty rectangle would still draw, as each is built one
    // pixel thick from an edge.
    if (host::gdi::IsRectEmpty(r))
        return 1;
    // Four one-pixel bands inside the rectangle; the sides leave out the corners already drawn.
    const RECT bands[] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                          {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    // In a rectangle 5 high the side bands cover the 3 middle rows. At height 1 the top and bottom
    // bands coincide and the sides are empty, which is harmless because PATCOPY gives the same
    // pixels twice.
    for (const RECT& band : bands)
        if (!Fill(hdc, band, b, PATCOPY))
            return 0;
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    if (!rect)
        return FALSE;
    // DSTINVERT works on the destination alone, so no brush is needed.
    return Fill(hdc, *rect, nullptr, DSTINVERT) ? TRUE : FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    // There is no source bitmap here, so operations that read one are refused.
    if (host::gdi::Rop3UsesSource(host::gdi::Rop3Table(rop)))
        return FALSE;
    // A negative size extends to the left or upwards: x = 10 with width -4 covers 6..10.
    const RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    return Fill(hdc, r, SelectedBrush(hdc), rop) ? TRUE : FALSE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DrawTarget t = TargetOf(hdc);
    const int cx = x + t.logicalOffset.x;
    const int cy = y + t.logicalOffset.y;
    // The clip lies within the canvas, so passing this test also keeps the access below inside the
    // pixel memory.
    if (!t.IsValid() || !t.clip.Contains(cx, cy))
        return CLR_INVALID;
    t.canvas.Write(cx, cy, host::gdi::PixelFromColorRef(color));
    // Reading back reports the colour as stored, which may differ from the one asked for. On a
    // mono bitmap pure red sums to 255, below the threshold of 384, so black is stored and
    // returned.
    return host::gdi::ColorRefFromPixel(t.canvas.Read(cx, cy));
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DrawTarget t = TargetOf(hdc);
    const int cx = x + t.logicalOffset.x;
    const int cy = y + t.logicalOffset.y;
    // A point outside the clip is not read even when the canvas has a pixel there.
    if (!t.IsValid() || !t.clip.Contains(cx, cy))
        return CLR_INVALID;
    return host::gdi::ColorRefFromPixel(t.canvas.Read(cx, cy));
}
