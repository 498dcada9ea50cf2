// Pen drawing: lines with the last point left out, rectangles, ellipses and 3-D edges.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/gdi/DrawTarget.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/RasterOps.h"
#include "host/gdi/WinGdi.h"
#include "host/win/WinUser.h"

using host::gdi::BrushObject;
using host::gdi::BrushSampler;
using host::gdi::DrawTarget;
using host::gdi::ObjectTable;
using host::gdi::PenObject;

namespace {

// The selected pen of a context, or none when it draws nothing.
const PenObject* ActivePen(const DrawTarget& t)
{
    const PenObject* pen = ObjectTable::Instance().Find<PenObject>(t.dc->state.pen, true);
    return pen && pen->style != PS_NULL ? pen : nullptr;
}

// Bresenham from (x0, y0) towards (x1, y1) in canvas coordinates; the end point is left out,
// so joined lines set every shared point once.
void DrawLine(const DrawTarget& t, const PenObject& pen, int x0, int y0, int x1, int y1)
{
    const std::uint32_t color = host::gdi::PixelFromColorRef(pen.color);
    const int rop2 = t.dc->state.rop2;
    // dy is held negative so that err = dx + dy carries the error of both axes in one number. From
    // (0, 0) to (3, 1), dx is 3, dy is -1 and err starts at 2: the loop sets (0, 0), (1, 0) and
    // (2, 1), then stops at (3, 1) without setting it. Equal end points set nothing.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        host::gdi::PlotPixel(t, x0, y0, color, rop2);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

bool LineFromCurrent(HDC hdc, int x, int y)
{
    DrawTarget t = host::gdi::TargetOf(hdc);
    if (!t.dc)
        return false;
    POINT& at = t.dc->state.position;
    if (t.IsValid())
        if (const PenObject* pen = ActivePen(t))
            DrawLine(t, *pen, at.x + t.logicalOffset.x, at.y + t.logicalOffset.y, x + t.logicalOffset.x,
                     y + t.logicalOffset.y);
    // The position moves even when there is no valid target or active pen, so the next line starts
    // where this one ends. It is set last because `at` is also the start point read above.
    at = POINT{x, y};
    return true;
}

void FillWithBrush(const DrawTarget& t, const RECT& canvasRect)
{
    const BrushObject* brush = ObjectTable::Instance().Find<BrushObject>(t.dc->state.brush, true);
    host::gdi::FillWithRop3(t, canvasRect, BrushSampler(brush, t), host::gdi::Rop3Table(PATCOPY));
}

// Draws the 1-pixel border of `r` (canvas coordinates, right and bottom exclusive) with the pen.
void DrawFrame(const DrawTarget& t, const PenObject& pen, const RECT& r)
{
    const LONG right = r.right - 1;
    const LONG bottom = r.bottom - 1;
    // Each side starts on the corner the one before left out, so a frame at least 2 pixels each
    // way sets every border pixel once, which matters when rop2 combines with what is there. For r
    // = {0, 0, 4, 3} the sides set 3, 2, 3 and 2 pixels, the 10 of the border.
    DrawLine(t, pen, r.left, r.top, right, r.top);
    DrawLine(t, pen, right, r.top, right, bottom);
    DrawLine(t, pen, right, bottom, r.left, bottom);
    DrawLine(t, pen, r.left, bottom, r.left, r.top);
    if (r.left == right || r.top == bottom)
        host::gdi::PlotPixel(t, right, bottom, host::gdi::PixelFromColorRef(pen.color), t.dc->state.rop2);
}

// The bottomRight lines are drawn second and cross the topLeft ones, so in copy mode the top-right
// and bottom-left corners end in the bottomRight colour when all four sides are asked for.
void DrawEdgeLines(HDC hdc, const RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight)
{
    HPEN light = CreatePen(PS_SOLID, 0, topLeft);
    HPEN dark = CreatePen(PS_SOLID, 0, bottomRight);
    HGDIOBJ old = SelectObject(hdc, light);
    if (flags & BF_LEFT) {
        MoveToEx(hdc, r.left, r.bottom - 1, nullptr);
        // LineTo leaves its end point out, so the end lies one past the last pixel wanted: r.top
        // here.
        LineTo(hdc, r.left, r.top - 1);
    }
    if (flags & BF_TOP) {
        MoveToEx(hdc, r.left, r.top, nullptr);
        LineTo(hdc, r.right, r.top);
    }
    SelectObject(hdc, dark);
    if (flags & BF_RIGHT) {
        MoveToEx(hdc, r.right - 1, r.top, nullptr);
        LineTo(hdc, r.right - 1, r.bottom);
    }
    if (flags & BF_BOTTOM) {
        MoveToEx(hdc, r.left, r.bottom - 1, nullptr);
        LineTo(hdc, r.right, r.bottom - 1);
    }
    // The former pen goes back first: a pen must not be deleted while a context has it selected.
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    host::gdi::DeviceContext* dc = host::gdi::FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) { return LineFromCurrent(hdc, x, y) ? TRUE : FALSE; }

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    host::gdi::DeviceContext* dc = host::gdi::FindDc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    // The current position is the context's own: a polyline leaves it where it was.
    const POINT kept = dc->state.position;
    // LineFromCurrent starts at the stored position and leaves it at the segment's end, so
    // planting the first point is enough to chain the segments. The last point stays unset.
    dc->state.position = points[0];
    for (int i = 1; i < count; ++i)
        LineFromCurrent(hdc, points[i].x, points[i].y);
    dc->state.position = kept;
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DrawTarget t = host::gdi::TargetOf(hdc);
    if (!t.dc)
        return FALSE;
    if (!t.IsValid())
        return TRUE;
    RECT r = t.ToCanvas(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                             std::max(top, bottom)});
    if (host::gdi::IsRectEmpty(r))
        return TRUE;
    const PenObject* pen = ActivePen(t);
    if (!pen) {
        // Without a pen the figure is a pixel smaller each way, as the platform draws it.
        FillWithBrush(t, RECT{r.left, r.top, r.right - 1, r.bottom - 1});
        return TRUE;
    }
    // The fill keeps off the border, so a rop2 that reads the destination meets the old pixels
    // there and not the brush. For r = {0, 0, 10, 8} the brush gets {1, 1, 9, 7}.
    FillWithBrush(t, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    DrawFrame(t, *pen, r);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DrawTarget t = host::gdi::TargetOf(hdc);
    if (!t.dc)
        return FALSE;
    if (!t.IsValid())
        return TRUE;
    const RECT r = t.ToCanvas(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                   std::max(top, bottom)});
    if (host::gdi::IsRectEmpty(r))
        return TRUE;
    // Each row of the bounding box holds one span of the ellipse; a pixel of a span with a
    // neighbour outside the ellipse is outline.
    const double cx = (r.left + r.right - 1) / 2.0;
    const double cy = (r.top + r.bottom - 1) / 2.0;
    // The centre is midway between the first and last pixel, but the radii are half the full width
    // and height. A 5 x 5 box at 0 has cx = 2 and rx = 2.5; its top row gives v = -0.8, half = 1.5
    // and the span 1 to 3, its middle row 0 to 4.
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    auto span = [&](int y, int* spanLeft, int* spanRight) {
        if (y < r.top || y >= r.bottom)
            return false;
        const double v = (y - cy) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - v * v));
        *spanLeft = static_cast<int>(std::lround(cx - half + 0.5));
        *spanRight = static_cast<int>(std::lround(cx + half - 0.5));
        // A row can come out empty: in a box 2 wide and 20 high at 0, the top row has half = 0.31,
        // so left rounds to 1 and right to 0.
        return *spanLeft <= *spanRight;
    };
    auto inside = [&](int x, int y) {
        int a, b;
        return span(y, &a, &b) && x >= a && x <= b;
    };
    const PenObject* pen = ActivePen(t);
    const BrushObject* brush = ObjectTable::Instance().Find<BrushObject>(t.dc->state.brush, true);
    const BrushSampler sampler(brush, t);
    for (int y = r.top; y < r.bottom; ++y) {
        int spanLeft, spanRight;
        if (!span(y, &spanLeft, &spanRight))
            continue;
        for (int x = spanLeft; x <= spanRight; ++x) {
            const bool outline = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // Without a pen the outline pixels take the brush like the rest. The brush is written
            // straight to the canvas, past rop2, so the clip is tested here.
            if (outline && pen)
                host::gdi::PlotPixel(t, x, y, host::gdi::PixelFromColorRef(pen->color), t.dc->state.rop2);
            else if (!sampler.IsNull() && t.clip.Contains(x, y))
                t.canvas.Write(x, y, sampler.At(x, y));
        }
    }
    return TRUE;
}

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags)
{
    if (!rect || !host::gdi::FindDc(hdc))
        return FALSE;
    RECT r = *rect;
    POINT position;
    // Moves only to read the current position out: DrawEdgeLines shifts it, and it is put back
    // after the loop.
    MoveToEx(hdc, 0, 0, &position);
    // Outer line first, then the inner one a pixel further in.
    struct Line {
        UINT raised;
        UINT sunken;
        int raisedLight, raisedDark, sunkenLight, sunkenDark;
    };
    const Line lines[] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const Line& line : lines) {
        // A line not asked for does not shrink r, so an inner edge alone lies on the rectangle's
        // own border. Where both bits of a line are set, raised wins.
        if (!(edge & (line.raised | line.sunken)))
            continue;
        const bool raised = edge & line.raised;
        DrawEdgeLines(hdc, r, flags, GetSysColor(raised ? line.raisedLight : line.sunkenLight),
                      GetSysColor(raised ? line.raisedDark : line.sunkenDark));
        // Only the sides named in flags move in. With both raised lines and all four sides, {0, 0,
        // 20, 10} becomes {1, 1, 19, 9}, then {2, 2, 18, 8}, which is the area BF_MIDDLE fills and
        // BF_ADJUST hands back.
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_RIGHT)
            --r.right;
        if (flags & BF_BOTTOM)
            --r.bottom;
    }
    MoveToEx(hdc, position.x, position.y, nullptr);
    if (flags & BF_MIDDLE)
        FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}
