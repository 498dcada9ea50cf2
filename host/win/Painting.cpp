// Invalidation, paint requests and the device contexts of windows.
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/gdi/WindowDC.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace {

// Keeps what each window still has to paint and hands out the device contexts to paint it with.
// Invalidation and validation grow and shrink a window's update region, held in client coordinates
// beside an erase flag. UpdateWindow sends WM_PAINT at once when that region is not empty, and
// BeginPaint takes the region over as the clip of a screen context. EndPaint or ReleaseDC must
// follow, since they destroy the context and mark the screen dirty.
host::gdi::Region ScreenVisible(HWND hwnd)
{
    if (!hwnd || hwnd == GetDesktopWindow()) {
        const host::gdi::ScreenExtent s = host::gdi::ScreenSize();
        return host::gdi::Region(RECT{0, 0, s.width, s.height});
    }
    return VisibleRegion(Get(hwnd));
}

POINT Origin(HWND hwnd)
{
    if (!hwnd || hwnd == GetDesktopWindow())
        return POINT{0, 0};
    return ClientOrigin(Get(hwnd));
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    Window* w = Find(hwnd);
    if (!w || w->peer)
        return FALSE;
    RECT client = ClientRect(*w);
    const RECT area = rect ? host::gdi::IntersectRects(*rect, client) : client;
    if (host::gdi::IsRectEmpty(area))
        return TRUE;
    // A window asked again to paint what it is already to paint (a control changed many
    // times before it paints) keeps its region as it is.
    const std::vector<RECT>& pending = w->update.Rects();
    // With {0,0,100,20} pending, a request for {10,5,50,15} is covered and the union is skipped; a
    // pending region of several rectangles always takes the union.
    const bool covered = pending.size() == 1 && pending[0].left <= area.left && pending[0].top <= area.top &&
                         pending[0].right >= area.right && pending[0].bottom >= area.bottom;
    if (!covered)
        w->update.Union(area);
    if (erase)
        w->erasePending = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        w->update.Subtract(*rect);
    else
        w->update.Clear();
    // A partial validation leaves the erase request standing for the rest of the region.
    if (w->update.IsEmpty())
        w->erasePending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.Bounds();
    return w->update.IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!w->update.IsEmpty() && IsVisible(*w))
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    // Children paint after their parent, as the queue would order them.
    if (Window* again = Find(hwnd)) {
        // Painting may destroy the window or change its children, hence the fresh lookup and the
        // copied list.
        std::vector<HWND> children = again->children;
        for (HWND child : children)
            if (IsWindow(child))
                UpdateWindow(child);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    Window* w = Find(hwnd);
    if (!w || !paint)
        return HDC();
    host::gdi::Region area = w->update;
    bool erase = w->erasePending;
    // Emptied before the erase message goes out, so that whatever a handler invalidates from here
    // on stays pending for the next paint.
    w->update.Clear();
    w->erasePending = false;
    POINT origin = ClientOrigin(*w);
    // Taken before the offset, as rcPaint is in client coordinates: with the origin at (100,50),
    // {10,10,30,30} is reported as it is but clips at {110,60,130,80}.
    paint->rcPaint = area.Bounds();
    area.Offset(origin.x, origin.y);
    area.Intersect(VisibleRegion(*w));
    paint->hdc = host::gdi::CreateScreenDC(origin, area);
    paint->fErase = TRUE;
    if (erase && SendMessageW(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(paint->hdc.id()), 0))
        paint->fErase = FALSE;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    host::gdi::DestroyScreenDC(paint->hdc);
    MarkScreenDirty();
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (hwnd && !Find(hwnd))
        return HDC();
    return host::gdi::CreateScreenDC(Origin(hwnd), ScreenVisible(hwnd));
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC hdc)
{
    if (!hdc)
        return 0;
    host::gdi::DestroyScreenDC(hdc);
    MarkScreenDirty();
    return 1;
}
