// Window rectangles, coordinate mapping, z-order, visibility and hit testing.
#include <algorithm>

#include "host/win/ShellNotify.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace {

// Repaints what a change of a window's place or visibility uncovers or covers.
void InvalidateAround(const host::gdi::Region& before, const host::gdi::Region& after)
{
    // A moved window needs both places repainted: the old one shows what lay beneath, the new one
    // the window.
    host::gdi::Region area = before;
    area.Union(after);
    InvalidateScreenArea(area);
}

// A hidden window gives an empty region, so InvalidateAround serves showing, hiding and moving
// alike.
host::gdi::Region ShownArea(const Window& w)
{
    return IsVisible(w) ? host::gdi::Region(ScreenRect(w)) : host::gdi::Region();
}

// Siblings are stored front first: the start of the list is the top and push_back means the
// bottom.
void MoveInZOrder(Window& w, HWND insertAfter)
{
    std::vector<HWND>& siblings = SiblingsOf(w);
    auto it = std::find(siblings.begin(), siblings.end(), w.handle);
    if (it == siblings.end())
        return;
    // Only top-level windows get or lose the topmost style; for a child both values just mean the
    // top.
    if (!w.parent && insertAfter == HWND_TOPMOST)
        w.exStyle |= WS_EX_TOPMOST;
    else if (!w.parent && insertAfter == HWND_NOTOPMOST)
        w.exStyle &= ~WS_EX_TOPMOST;
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        BringToTop(w);
        return;
    }
    // Removed before the search, since erasing would invalidate an iterator found earlier. With A,
    // B, C, moving A behind C leaves B, C and then gives B, C, A.
    siblings.erase(it);
    if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(w.handle);
    } else {
        auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        // An insertAfter that is not among the siblings puts the window at the front.
        siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, w.handle);
    }
}

// Walks front to back and descends into the first window that contains the point, so the deepest
// window comes back. If its children all miss, the window itself is the answer and nothing behind
// it is tried.
HWND HitTest(const std::vector<HWND>& windows, POINT screen)
{
    for (HWND h : windows) {
        const Window& w = Get(h);
        if (w.peer || !(w.style & WS_VISIBLE))
            continue;
        RECT r = ScreenRect(w);
        // Right and bottom are exclusive: a window from 10 to 20 takes x from 10 to 19, so two
        // that touch never share a point.
        if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
            continue;
        // A disabled top-level window is still hit and goes on covering what lies behind it.
        if (w.parent && !IsEnabled(w))
            continue;  // a disabled control lets what lies under it have the pen
        HWND inner = HitTest(w.children, screen);
        return inner ? inner : h;
    }
    return HWND();
}

}  // namespace

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = ClientRect(*w);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    Window* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = ScreenRect(*w);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = Find(hwnd);
    if (!w || w->peer)
        return FALSE;
    // Has to be taken before the rectangle, order or style changes, or the area being uncovered
    // would be lost.
    host::gdi::Region before = ShownArea(*w);
    RECT old = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom shift while left and top still hold the old values: with left 10, right
        // 50 and x 30, right becomes 70 and the width stays 40.
        w->rect.right += x - w->rect.left;
        w->rect.bottom += y - w->rect.top;
        w->rect.left = x;
        w->rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the left and top just set; a negative size becomes zero, so the rectangle
        // never turns inside out.
        w->rect.right = w->rect.left + std::max(cx, 0);
        w->rect.bottom = w->rect.top + std::max(cy, 0);
    }
    if (!(flags & SWP_NOZORDER))
        MoveInZOrder(*w, insertAfter);
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    if (!(flags & SWP_NOREDRAW))
        InvalidateAround(before, ShownArea(*w));
    // Comparing with the old rectangle means that a call which changes nothing sends neither
    // WM_SIZE nor WM_MOVE.
    bool moved = old.left != w->rect.left || old.top != w->rect.top;
    bool sized = (old.right - old.left) != (w->rect.right - w->rect.left) ||
                 (old.bottom - old.top) != (w->rect.bottom - w->rect.top);
    if (sized)
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(w->rect.right - w->rect.left),
                                static_cast<WORD>(w->rect.bottom - w->rect.top)));
    // The WM_SIZE handler may have destroyed or moved the window, so it is looked up by handle
    // again and not through w.
    if (moved && IsWindow(hwnd))
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(Get(hwnd).rect.left), static_cast<WORD>(Get(hwnd).rect.top)));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Shifts by the difference of the two client origins; the desktop or a handle Find does not know
// counts as origin 0,0. From a window at 100,50 to the screen, 5,5 becomes 105,55, and the result
// packs 100 in the low word and 50 in the high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    POINT a{0, 0}, b{0, 0};
    if (Window* f = Find(from); f && from != GetDesktopWindow())
        a = ClientOrigin(*f);
    if (Window* t = Find(to); t && to != GetDesktopWindow())
        b = ClientOrigin(*t);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    if (!Find(hwnd) || !point)
        return FALSE;
    MapWindowPoints(hwnd, HWND(), point, 1);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    if (!Find(hwnd) || !point)
        return FALSE;
    MapWindowPoints(HWND(), hwnd, point, 1);
    return TRUE;
}

HWND WindowFromPoint(POINT screenPoint) { return HitTest(TopLevel(), screenPoint); }

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint)
{
    Window* w = Find(parent);
    if (!w)
        return HWND();
    POINT screen = clientPoint;
    ClientToScreen(parent, &screen);
    // Only direct children are tried, and unlike in HitTest, hidden and disabled ones count too.
    for (HWND child : w->children) {
        RECT r = ScreenRect(Get(child));
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return child;
    }
    RECT own = ClientRect(*w);
    if (clientPoint.x >= own.left && clientPoint.x < own.right && clientPoint.y >= own.top && clientPoint.y < own.bottom)
        return parent;
    return HWND();
}

BOOL ShowWindow(HWND hwnd, int command)
{
    Window* w = Find(hwnd);
    if (!w || w->peer)
        return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    // Every command but SW_HIDE counts as showing, minimizing included.
    bool show = command != SW_HIDE;
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED)
        w->style |= WS_MINIMIZE;
    else if (show)
        w->style &= ~WS_MINIMIZE;
    if (show != wasVisible) {
        host::gdi::Region before = ShownArea(*w);
        // Sent before the style changes, so the handler still sees the old visibility. It may
        // destroy the window, hence the check and the fresh lookup afterwards; the same goes for
        // NotifyShell below.
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(hwnd))
            return wasVisible ? TRUE : FALSE;
        w = &Get(hwnd);
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        InvalidateAround(before, ShownArea(*w));
        // The shell fits a box that comes into view over the raised input panel.
        if (!w->parent)
            NotifyShell();
        if (!IsWindow(hwnd))
            return wasVisible ? TRUE : FALSE;
        w = &Get(hwnd);
    }
    if (!w->parent) {
        // The other commands activate the window even if it was visible already.
        bool activates = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                         command != SW_MINIMIZE && command != SW_SHOWMINIMIZED;
        if (activates)
            ActivateWindow(hwnd, WA_ACTIVE);
        else if (!show && wasVisible)
            ActivateNextAfter(hwnd);
    } else if (!show && wasVisible && GetFocus() && IsDescendant(hwnd, GetFocus())) {
        // Otherwise the focus would stay on a control inside the part just hidden.
        SetFocus(GetParent(hwnd));
    }
    // Reports the earlier visibility, not success.
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && IsVisible(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // The two are equal exactly when the state changes: disabled (true) and now enabled (true), or
    // enabled (false) and now disabled (false).
    if (wasDisabled == static_cast<bool>(enable)) {
        SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        // Disabling a window takes the focus from its descendants as well, in line with
        // CanTakeFocus, which would refuse them.
        if (!enable && GetFocus() && IsDescendant(hwnd, GetFocus()))
            SetFocus(HWND());
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && IsEnabled(*w) ? TRUE : FALSE;
}
