// Where a device context's drawing lands: the pixels, the shift from logical to pixel
// coordinates and the clip (visible part ∩ the context's own clip) in pixel coordinates.
#pragma once

#include <cstdint>

#include "host/gdi/Canvas.h"
#include "host/gdi/GdiObjects.h"

namespace host::gdi {

DeviceContext* FindDc(HDC hdc);

struct DrawTarget {
    DeviceContext* dc = nullptr;
    Canvas canvas;
    POINT deviceOffset;   // device -> canvas
    POINT logicalOffset;  // logical -> canvas (device offset + viewport origin)
    Region clip;          // canvas coordinates

    bool IsValid() const { return dc != nullptr && canvas.IsValid(); }
    RECT ToCanvas(const RECT& logical) const
    {
        return RECT{logical.left + logicalOffset.x, logical.top + logicalOffset.y, logical.right + logicalOffset.x,
                    logical.bottom + logicalOffset.y};
    }
};

// The canvas of the context's bitmap (memory contexts) or of the screen.
Canvas CanvasOf(DeviceContext& dc);
// The region a context may draw into, in canvas coordinates.
Region ClipOf(DeviceContext& dc, const Canvas& canvas);
// Not valid for an unknown handle or a context whose canvas is gone.
DrawTarget TargetOf(HDC hdc);

// A brush's colour at a canvas pixel, the pattern aligned to the brush origin.
class BrushSampler {
public:
    BrushSampler(const BrushObject* brush, const DrawTarget& target);
    bool IsNull() const { return m_brush == nullptr || m_brush->kind == BrushObject::Kind::Null; }
    // True when every pixel gets the same colour (a solid brush, or a pattern brush without pixels).
    bool IsUniform() const { return !IsNull() && (m_brush->kind != BrushObject::Kind::Pattern || m_brush->pattern.pixels.empty()); }
    std::uint32_t At(int x, int y) const;

private:
    const BrushObject* m_brush;
    std::uint32_t m_solid = 0;
    POINT m_origin;  // canvas coordinates of the pattern's (0, 0)
};

// Calls span(y, left, right) for every clipped run of `rect` (canvas coordinates).
template <typename Span>
void ForEachClippedSpan(const DrawTarget& target, const RECT& rect, Span span)
{
    for (const RECT& c : target.clip.Rects()) {
        const RECT r = IntersectRects(c, rect);
        if (IsRectEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y)
            span(y, static_cast<int>(r.left), static_cast<int>(r.right));
    }
}

// Fills `rect` (canvas coordinates) with a ternary raster operation of the brush and the destination.
void FillWithRop3(const DrawTarget& target, const RECT& rect, const BrushSampler& brush, std::uint8_t rop);

// Sets one pixel (canvas coordinates) through the binary raster mode, if the clip allows.
void PlotPixel(const DrawTarget& target, int x, int y, std::uint32_t pixel, int rop2);

}  // namespace host::gdi
