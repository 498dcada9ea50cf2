/*
 * Turns a device context handle into the pixels, offsets and clip that drawing needs, and fills or
 * plots through them. TargetOf finds the context, picks its canvas and cuts the clip to it; the
 * resulting target goes to BrushSampler, FillWithRop3 and PlotPixel, which work in canvas
 * coordinates. The target owns neither the context nor the pixels it points to, so it must not
 * outlive them.
 */
#include "host/gdi/DrawTarget.h"

#include <algorithm>

#include "host/gdi/ObjectTable.h"
#include "host/gdi/RasterOps.h"
#include "host/gdi/WinGdi.h"

namespace host::gdi {

DeviceContext* FindDc(HDC hdc) { return ObjectTable::Instance().Find<DeviceContext>(hdc.id()); }

Canvas CanvasOf(DeviceContext& dc)
{
    if (!dc.memory)
        return Canvas::Of(Screen());
    // A missing bitmap gives an empty canvas, which TargetOf recognises by IsValid.
    BitmapObject* bitmap = ObjectTable::Instance().FindBitmap(dc.state.bitmap, true);
    return bitmap ? bitmap->GetCanvas() : Canvas{};
}

Region ClipOf(DeviceContext& dc, const Canvas& canvas)
{
    const POINT offset = dc.memory ? POINT{} : dc.origin;
    Region clip = dc.memory ? Region(canvas.Bounds()) : dc.visible;
    // Canvas reads and writes do no bounds check, so this cut to the canvas is what keeps clipped
    // drawing inside the pixel memory.
    clip.Intersect(canvas.Bounds());
    if (dc.state.clip) {
        // Shifted as a copy, because the stored clip has to stay in device coordinates.
        Region own = *dc.state.clip;
        own.Offset(offset.x, offset.y);
        clip.Intersect(own);
    }
    return clip;
}

DrawTarget TargetOf(HDC hdc)
{
    DrawTarget t;
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return t;
    t.canvas = CanvasOf(*dc);
    // Returning with dc still null makes the target invalid.
    if (!t.canvas.IsValid())
        return t;
    t.dc = dc;
    t.deviceOffset = dc->memory ? POINT{} : dc->origin;
    // With origin (100, 50) and viewport origin (5, 5), logical (0, 0) lands on canvas pixel (105,
    // 55).
    t.logicalOffset = POINT{t.deviceOffset.x + dc->state.viewportOrigin.x, t.deviceOffset.y + dc->state.viewportOrigin.y};
    t.clip = ClipOf(*dc, t.canvas);
    return t;
}

BrushSampler::BrushSampler(const BrushObject* brush, const DrawTarget& target) : m_brush(brush)
{
    if (!brush)
        return;
    m_solid = PixelFromColorRef(brush->color);
    if (target.dc)
        m_origin = POINT{target.dc->state.brushOrigin.x + target.deviceOffset.x,
                         target.dc->state.brushOrigin.y + target.deviceOffset.y};
}

std::uint32_t BrushSampler::At(int x, int y) const
{
    // At reads through the brush, so callers must rule out a null one first, as FillWithRop3 does.
    if (m_brush->kind != BrushObject::Kind::Pattern || m_brush->pattern.pixels.empty())
        return m_solid;
    const Surface& p = m_brush->pattern;
    // The remainder takes the sign of the dividend. For a pattern 8 wide, a pixel 3 left of the
    // origin gives -3, which the correction turns into column 5.
    int px = (x - m_origin.x) % p.width;
    int py = (y - m_origin.y) % p.height;
    if (px < 0)
        px += p.width;
    if (py < 0)
        py += p.height;
    return p.At(px, py);
}

void FillWithRop3(const DrawTarget& target, const RECT& rect, const BrushSampler& brush, std::uint8_t rop)
{
    const bool needsPattern = Rop3UsesPattern(rop);
    const bool needsDest = Rop3UsesDest(rop);
    // A null brush draws nothing when the operation needs a pattern; one such as DSTINVERT goes
    // ahead without a brush.
    if (needsPattern && brush.IsNull())
        return;
    const Canvas& c = target.canvas;
    // The common case, a plain fill with one colour, writes whole spans at once.
    const bool plainFill = rop == Rop3Table(PATCOPY) && brush.IsUniform();
    const std::uint32_t color = plainFill ? brush.At(0, 0) & 0xFFFFFF : 0;
    ForEachClippedSpan(target, rect, [&](int y, int left, int right) {
        // Row32 is null for 24-bit, mono or misaligned rows, and those take the pixel loop below
        // even for a plain fill.
        if (std::uint32_t* row = plainFill ? c.Row32(y) : nullptr) {
            FillPixels(row + left, static_cast<std::size_t>(right - left), color);
            return;
        }
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = needsPattern ? brush.At(x, y) : 0;
            c.Write(x, y, ApplyRop3(rop, p, 0, needsDest ? c.Read(x, y) : 0));
        }
    });
}

void PlotPixel(const DrawTarget& target, int x, int y, std::uint32_t pixel, int rop2)
{
    if (!target.clip.Contains(x, y))
        return;
    const Canvas& c = target.canvas;
    // Copying needs no old value, so the read is skipped for R2_COPYPEN.
    c.Write(x, y, rop2 == R2_COPYPEN ? pixel : ApplyRop2(rop2, pixel, c.Read(x, y)));
}

}  // namespace host::gdi
