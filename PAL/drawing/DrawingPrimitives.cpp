// Pixels, lines, frames, filled rectangles and clipping over the draw state's device
// context and its cached pens and brushes.
#include "PAL/drawing/DrawingPrimitives.h"

#include <algorithm>

#include "PAL/drawing/DrawState.h"
#include "host/gdi/WinGdi.h"

namespace {

// Draws in one of three inks on the draw state's device context. A shape first asks AcquireDC for
// the context and gives up without one, then selects a cached pen or brush anew, since a colour
// change may have put the initial ones back. Lines, frames and pixels go through PenForInk and
// Polyline; filled rectangles use a brush, or a raster operation for inversion.
enum class Ink { Fore, Back, Invert };

// Selects the pen of the ink and, for inversion, the inverting raster mode, which the
// destructor puts back.
class PenForInk {
public:
    PenForInk(DrawState& state, HDC dc, Ink ink) : m_dc(dc)
    {
        if (ink == Ink::Fore)
            state.SelectForePen();
        else
            state.SelectBackPen();
        // R2_NOT ignores the pen's colour, so for inversion the back pen merely supplies the
        // one-pixel width.
        if (ink == Ink::Invert)
            m_previousMode = SetROP2(dc, R2_NOT);
    }
    ~PenForInk()
    {
        if (m_previousMode)
            SetROP2(m_dc, m_previousMode);
    }
    PenForInk(const PenForInk&) = delete;
    PenForInk& operator=(const PenForInk&) = delete;

private:
    HDC m_dc;
    int m_previousMode = 0;
};

// The pixel (x, y) as the one-pixel polyline (x, y)-(x + 1, y).
void PlotPixel(HDC dc, int x, int y)
{
    // Polyline leaves out the last point, so just (x, y) is set, with the selected pen and raster
    // mode.
    const POINT points[2] = {{x, y}, {x + 1, y}};
    Polyline(dc, points, 2);
}

void Pixel(Ink ink, i16 x, i16 y)
{
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (!dc)
        return;
    PenForInk pen(state, dc, ink);
    PlotPixel(dc, x, y);
}

// Both end points are set: the polyline leaves out its last point, which is plotted on
// its own, under the same pen and mode so that inversion touches each pixel once.
void Line(Ink ink, i16 x1, i16 y1, i16 x2, i16 y2)
{
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (!dc)
        return;
    const POINT points[2] = {{std::min(x1, x2), std::min(y1, y2)}, {std::max(x1, x2), std::max(y1, y2)}};
    PenForInk pen(state, dc, ink);
    Polyline(dc, points, 2);
    // For a row from 2 to 5 the polyline sets 2, 3 and 4, and this call sets 5.
    PlotPixel(dc, points[1].x, points[1].y);
}

void Frame(Ink ink, const PalRect& r)
{
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (!dc)
        return;
    // A 30 x 40 rectangle at (10, 20) gets a frame from (9, 19) to (40, 60), which leaves its own
    // columns 10..39 and rows 20..59 untouched.
    const int left = r.x - 1, top = r.y - 1, right = r.x + r.width, bottom = r.y + r.height;
    // The start point closes the loop but is left out as the last point, so inversion touches that
    // corner once.
    const POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    PenForInk pen(state, dc, ink);
    Polyline(dc, points, 5);
}

// Fills with the cached solid brush of the ink (fore or back).
void FillWithBrush(DrawState& state, HDC dc, Ink ink, const RECT& area)
{
    if (ink == Ink::Fore)
        state.SelectForeBrush();
    else
        state.SelectBackBrush();
    FillRect(dc, &area, HBRUSH(GetCurrentObject(dc, OBJ_BRUSH)));
}

void FilledRect(Ink ink, const PalRect* rect)
{
    if (!rect || rect->width == 0 || rect->height == 0)
        return;
    const PalRect& r = *rect;
    if (r.width == 1 || r.height == 1) {
        // The width is tested first. A 1 x 4 rectangle at (10, 20) becomes the line (10, 20)-(10,
        // 24), five pixels with both ends.
        const i16 x2 = r.width == 1 ? r.x : static_cast<i16>(r.x + r.width);
        const i16 y2 = r.width == 1 ? static_cast<i16>(r.y + r.height) : r.y;
        Line(ink, r.x, r.y, x2, y2);
        return;
    }
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (!dc)
        return;
    // FillRect leaves out the right and bottom edges. With x = 10 and width 30 the right edge is
    // 41, so columns 10..40 are filled, 31 in all.
    const RECT grown{r.x, r.y, r.x + r.width + 1, r.y + r.height + 1};
    if (ink == Ink::Invert) {
        PatBlt(dc, grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top, DSTINVERT);
        return;
    }
    FillWithBrush(state, dc, ink, grown);
}

}  // namespace

void WinDrawLine(i16 x1, i16 y1, i16 x2, i16 y2) { Line(Ink::Fore, x1, y1, x2, y2); }

void WinEraseLine(i16 x1, i16 y1, i16 x2, i16 y2) { Line(Ink::Back, x1, y1, x2, y2); }

void WinInvertLine(i16 x1, i16 y1, i16 x2, i16 y2) { Line(Ink::Invert, x1, y1, x2, y2); }

void WinFillLine(i16 x1, i16 y1, i16 x2, i16 y2)
{
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (!dc)
        return;
    HBITMAP pattern = state.PreparePatternBitmap();
    if (!pattern)
        return;
    HBRUSH brush = CreatePatternBrush(pattern);
    if (!brush)
        return;
    // From (10, 5) to (20, 5) this covers columns 10..19 of row 5; the + 1 keeps a horizontal line
    // from being empty.
    const RECT area{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) + 1};
    POINT previousOrigin;
    // Starts the pattern at the line's left end, wherever the line lies.
    SetBrushOrgEx(dc, area.left, area.top, &previousOrigin);
    FillRect(dc, &area, brush);
    SetBrushOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
    DeleteObject(brush);
}

void WinDrawPixel(i16 x, i16 y) { Pixel(Ink::Fore, x, y); }

void WinErasePixel(i16 x, i16 y) { Pixel(Ink::Back, x, y); }

void WinInvertPixel(i16 x, i16 y) { Pixel(Ink::Invert, x, y); }

void WinDrawRectangleFrame(u16, const PalRect* rect)
{
    if (rect)
        Frame(Ink::Fore, *rect);
}

void WinEraseRectangleFrame(u16, const PalRect* rect)
{
    if (!rect || rect->width == 0 || rect->height == 0)
        return;
    const PalRect& r = *rect;
    // At one pixel wide or high, a line along the rectangle is erased instead of a frame around
    // it.
    if (r.width == 1)
        WinEraseLine(r.x, r.y, r.x, static_cast<i16>(r.y + r.height));
    else if (r.height == 1)
        WinEraseLine(r.x, r.y, static_cast<i16>(r.x + r.width), r.y);
    else
        Frame(Ink::Back, r);
}

void WinInvertRectangleFrame(u16, const PalRect* rect)
{
    if (rect)
        Frame(Ink::Invert, *rect);
}

void WinDrawRectangle(const PalRect* rect, u16) { FilledRect(Ink::Fore, rect); }

void WinEraseRectangle(const PalRect* rect, u16) { FilledRect(Ink::Back, rect); }

void WinInvertRectangle(const PalRect* rect, u16) { FilledRect(Ink::Invert, rect); }

void EraseRectangleExactly(const PalRect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (dc)
        FillWithBrush(state, dc, Ink::Back, ToRect(rect));
}

void WinSetClip(const PalRect* rect)
{
    HDC dc = TheDrawState().AcquireDC();
    if (!dc || !rect)
        return;
    const RECT r = ToRect(*rect);
    HRGN region = CreateRectRgnIndirect(&r);
    if (!region)
        return;
    // The context takes a copy of the region, so the region can be deleted right away.
    SelectClipRgn(dc, region);
    DeleteObject(region);
}

void WinGetClip(PalRect* out)
{
    if (!out)
        return;
    HDC dc = TheDrawState().AcquireDC();
    RECT box;
    // A clip region of several parts gives its bounding box. Without a context, or on an error,
    // the caller gets a value-initialised PalRect.
    if (dc && GetClipBox(dc, &box) != ERROR_REGION)
        *out = ToPalRect(box);
    else
        *out = PalRect{};
}
