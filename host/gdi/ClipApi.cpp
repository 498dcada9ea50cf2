// Region objects and the clip of device contexts. A context's own clip is kept in its
// device coordinates; what it draws is also bounded by its visible part.
#include <algorithm>

#include "host/gdi/DrawTarget.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"

using host::gdi::DeviceContext;
using host::gdi::FindDc;
using host::gdi::ObjectTable;
using host::gdi::Region;
using host::gdi::RegionObject;

namespace {

// An id that does not lead to a region gives null, which each caller tests for before touching the
// region.
RegionObject* FindRegion(HRGN region) { return ObjectTable::Instance().Find<RegionObject>(region.id()); }

// Judged by the number of rectangles the region is stored as: none is NULLREGION, one is
// SIMPLEREGION, two or more is COMPLEXREGION.
int KindOf(const Region& r)
{
    if (r.IsEmpty())
        return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Accepts the corners in any order, so (10, 20, 0, 5) becomes {0, 5, 10, 20}. Without this a
// swapped pair would make an inverted rectangle.
RECT Normalized(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The region a context may draw into, in its own device coordinates.
Region DeviceClip(DeviceContext& dc)
{
    // ClipOf answers in canvas coordinates, which for a screen context are shifted by its origin.
    // Taking the origin off again gives device coordinates: with origin (100, 50), a clip starting
    // at canvas (100, 50) starts here at (0, 0).
    const host::gdi::Canvas canvas = host::gdi::CanvasOf(dc);
    Region clip = host::gdi::ClipOf(dc, canvas);
    if (!dc.memory)
        clip.Offset(-dc.origin.x, -dc.origin.y);
    return clip;
}

// The context's own clip, or an unbounded one: a memory context may get a larger
// bitmap after an exclusion.
Region OwnClipOrAll(const DeviceContext& dc)
{
    // Far beyond a canvas, yet well short of the 32-bit limit, so that ClipOf can still add a
    // context's origin to the edges without overflow.
    constexpr LONG kFar = 1 << 28;
    return dc.state.clip ? *dc.state.clip : Region(RECT{-kFar, -kFar, kFar, kFar});
}

// The mapping is a shift by the viewport origin, with no scaling. Since the stored clip is in
// device coordinates, moving the viewport origin later leaves it where it is.
RECT LogicalToDevice(const DeviceContext& dc, RECT r)
{
    const POINT v = dc.state.viewportOrigin;
    return RECT{r.left + v.x, r.top + v.y, r.right + v.x, r.bottom + v.y};
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return HRGN(ObjectTable::Instance().Add(RegionObject{Region(Normalized(left, top, right, bottom))}));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect)
        return HRGN();
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    RegionObject* out = FindRegion(dest);
    RegionObject* first = FindRegion(a);
    // RGN_COPY ignores b. Pointing second at first lets the null test below serve each mode, so a
    // copy succeeds whatever handle is passed as b.
    RegionObject* second = mode == RGN_COPY ? first : FindRegion(b);
    if (!out || !first || !second)
        return ERROR_REGION;
    // The work is done on a copy because dest may be the same region as a or b, and writing into
    // it early would change an operand still to be read.
    Region result = first->region;
    switch (mode) {
    case RGN_AND: result.Intersect(second->region); break;
    case RGN_OR: result.Union(second->region); break;
    case RGN_DIFF: result.Subtract(second->region); break;
    // The union less the overlap. For spans 0..10 and 5..15 the overlap is 5..10, which leaves
    // 0..5 and 10..15.
    case RGN_XOR: {
        Region both = first->region;
        both.Intersect(second->region);
        result.Union(second->region);
        result.Subtract(both);
        break;
    }
    case RGN_COPY: break;
    default: return ERROR_REGION;
    }
    // Reached only for a known mode, so a refused call leaves dest as it was.
    out->region = std::move(result);
    return KindOf(out->region);
}

int GetRgnBox(HRGN region, RECT* out)
{
    RegionObject* r = FindRegion(region);
    if (!r || !out)
        return ERROR_REGION;
    *out = r->region.Bounds();
    return KindOf(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    RegionObject* r = FindRegion(region);
    // An unknown handle gives the same FALSE as a point outside the region.
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR_REGION;
    // A null handle removes the context's own clip, and drawing is then bounded by the visible
    // part alone. A handle that is set but unknown is an error and leaves the clip unchanged.
    if (!region) {
        dc->state.clip.reset();
        return KindOf(DeviceClip(*dc));
    }
    RegionObject* r = FindRegion(region);
    if (!r)
        return ERROR_REGION;
    // The context takes a copy: the caller may delete the region at once.
    dc->state.clip = r->region;
    // The answer describes the clip in effect, after the visible part is applied, and not the
    // region that was passed in.
    return KindOf(DeviceClip(*dc));
}

int GetClipBox(HDC hdc, RECT* out)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !out)
        return ERROR_REGION;
    const Region clip = DeviceClip(*dc);
    RECT box = clip.Bounds();
    // Callers expect logical coordinates, so the viewport origin is taken off: a left edge at
    // device 30 with a viewport origin of 10 is reported as 20. An empty clip gives a zero
    // rectangle, not a shifted one.
    const POINT v = dc->state.viewportOrigin;
    *out = clip.IsEmpty() ? RECT{} : RECT{box.left - v.x, box.top - v.y, box.right - v.x, box.bottom - v.y};
    return KindOf(clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR_REGION;
    // With no clip set there is still something to subtract from: the unbounded region stands in
    // and is then stored with the hole in it.
    Region clip = OwnClipOrAll(*dc);
    clip.Subtract(LogicalToDevice(*dc, Normalized(left, top, right, bottom)));
    dc->state.clip = std::move(clip);
    return KindOf(DeviceClip(*dc));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR_REGION;
    Region clip = OwnClipOrAll(*dc);
    // The result replaces the stored clip, so repeated calls can only narrow it. SelectClipRgn
    // with a null handle widens it again.
    clip.Intersect(LogicalToDevice(*dc, Normalized(left, top, right, bottom)));
    dc->state.clip = std::move(clip);
    return KindOf(DeviceClip(*dc));
}
