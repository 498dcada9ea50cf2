// Redrawing an area without flicker: into an offscreen bitmap copied in one transfer, or
// by moving the pixels already there and erasing only the uncovered strips.
#include <algorithm>
#include <cstdlib>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/UiServices.h"

namespace {

// Moves the old content of the area by (dx, dy) from `from` into `to`.
void MoveContent(CUiServices& ui, HWND from, HWND to, const PalRect& area, i16 dx, i16 dy)
{
    const PalRect source{static_cast<i16>(area.x + (dx < 0 ? -dx : 0)), static_cast<i16>(area.y + (dy < 0 ? -dy : 0)),
                         static_cast<i16>(area.width - std::abs(dx)), static_cast<i16>(area.height - std::abs(dy))};
    if (source.width <= 0 || source.height <= 0)
        return;
    ui.CopyRect(from, to, &source, static_cast<i16>(area.x + (dx > 0 ? dx : 0)),
                static_cast<i16>(area.y + (dy > 0 ? dy : 0)), 0);
}

// The rows band first (top when the content moved down), then the columns band (left
// when it moved right) over the other rows; each strip exactly, so that no moved pixel
// is erased with it.
void EraseUncovered(const PalRect& area, i16 dx, i16 dy)
{
    const i16 rows = static_cast<i16>(std::min<int>(std::abs(dy), area.height));
    const i16 columns = static_cast<i16>(std::min<int>(std::abs(dx), area.width));
    const i16 rowsTop = dy > 0 ? area.y : static_cast<i16>(area.y + area.height - rows);
    EraseRectangleExactly(PalRect{area.x, rowsTop, area.width, rows});
    const i16 otherTop = dy > 0 ? static_cast<i16>(area.y + rows) : area.y;
    const i16 columnsLeft = dx > 0 ? area.x : static_cast<i16>(area.x + area.width - columns);
    EraseRectangleExactly(PalRect{columnsLeft, otherTop, columns, static_cast<i16>(area.height - rows)});
}

}  // namespace

void CUiServices::ScrollRect(ScrollRectContext* out, const PalRect* area, bool offscreen, u16 mode, i16 dx, i16 dy)
{
    if (!out || !area)
        return;
    ScrollRectContext context{*area, HWND(), WinGetDrawWindow(), PalRect{}};
    GetClip(&context.previousClip);
    context.target = context.previousDrawWindow;
    if (offscreen && OffscreenDrawingEnabled()) {
        // As wide and high as the area's far corner, so that draw-window coordinates stay
        // valid in the bitmap.
        HWND bitmap = OffscreenFor(static_cast<i16>(area->x + area->width), static_cast<i16>(area->y + area->height));
        if (bitmap && context.previousDrawWindow) {
            context.target = bitmap;
            WinSetDrawWindow(bitmap);
        } else if (bitmap) {
            ReleaseOffscreen(bitmap);
        }
    }
    SetClip(area);
    if (mode == kScrollEraseArea) {
        EraseRect(area, 0);
    } else if (mode == kScrollMove || mode == kScrollMoveAndErase) {
        MoveContent(*this, context.previousDrawWindow, context.target, *area, dx, dy);
        if (mode == kScrollMoveAndErase)
            EraseUncovered(*area, dx, dy);
    }
    WinPushDrawState();
    *out = context;
}

void CUiServices::EndScrollRect(ScrollRectContext* context, u16 effect, i16 shift, u16)
{
    if (!context)
        return;
    WinPopDrawState();
    if (context->target != context->previousDrawWindow) {
        if (ScrollEffectsSupported() && ((effect == 1 && shift > 0) || effect == 2))
            RunScrollEffect(*context, effect, shift);
        CopyRect(context->target, context->previousDrawWindow, &context->area, context->area.x, context->area.y, 0);
        WinSetDrawWindow(context->previousDrawWindow);
        ReleaseOffscreen(context->target);
        context->target = context->previousDrawWindow;
    }
    SetClip(&context->previousClip);
}

void CUiServices::RunScrollEffect(const ScrollRectContext& context, u16 effect, i16 shift)
{
    const PalRect& area = context.area;
    const i16 steps = effect == 1 ? std::min(shift, area.height) : area.height;
    for (i16 step = 1; step <= steps; ++step) {
        // The callback may dispatch messages that draw: the draw window and clip are set
        // again for every step and given back after it.
        if (!RunScrollStep())
            return;
        const HWND drawWindow = WinGetDrawWindow();
        PalRect clip{};
        GetClip(&clip);
        WinSetDrawWindow(context.previousDrawWindow);
        SetClip(&area);
        if (effect == 1) {
            MoveContent(*this, context.previousDrawWindow, context.previousDrawWindow, area, 0, -1);
            const i16 bottom = static_cast<i16>(area.y + area.height - 1);
            const PalRect row{area.x, static_cast<i16>(bottom - shift + step), area.width, 1};
            CopyRect(context.target, context.previousDrawWindow, &row, area.x, bottom, 0);
        } else {
            const PalRect row{area.x, static_cast<i16>(area.y + step - 1), area.width, 1};
            CopyRect(context.target, context.previousDrawWindow, &row, area.x, row.y, 0);
        }
        SetClip(&clip);
        WinSetDrawWindow(drawWindow);
    }
}

HWND CUiServices::OffscreenFor(i16 width, i16 height)
{
    u16 error = 0;
    if (m_keptOffscreenInUse) {
        HWND own = NewOffscreenBitmap(width, height, OffscreenFormat(), &error);
        if (own && error != 0) {
            WinDeleteWindow(own);
            return HWND();
        }
        return own;
    }
    BITMAP size{};
    if (!IsOffscreenBitmap(m_keptOffscreen) || !GetObjectW(AsBitmap(m_keptOffscreen), sizeof size, &size) ||
        size.bmWidth < width || size.bmHeight < height) {
        WinDeleteWindow(m_keptOffscreen);
        m_keptOffscreen = NewOffscreenBitmap(std::max<i16>(width, static_cast<i16>(size.bmWidth)),
                                             std::max<i16>(height, static_cast<i16>(size.bmHeight)), OffscreenFormat(),
                                             &error);
        if (m_keptOffscreen && error != 0) {
            WinDeleteWindow(m_keptOffscreen);
            m_keptOffscreen = HWND();
        }
    }
    if (m_keptOffscreen)
        m_keptOffscreenInUse = 1;
    return m_keptOffscreen;
}

void CUiServices::ReleaseOffscreen(HWND bitmap)
{
    if (bitmap == m_keptOffscreen)
        m_keptOffscreenInUse = 0;
    else
        WinDeleteWindow(bitmap);
}
