// The default answers of every window to the messages its procedure leaves alone.
#include <algorithm>

#include "host/gdi/WinGdi.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace {

// Copies at most max - 1 characters and a terminator, and returns the count without it: "hello"
// with a max of 4 gives "hel" and 3.
LRESULT CopyText(const std::u16string& text, WPARAM max, LPARAM buffer)
{
    auto* out = reinterpret_cast<char16_t*>(buffer);
    // A max of 0 must leave here, or max - 1 below would wrap to a huge count.
    if (!out || max == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(text.size(), max - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create && create->lpszName)
            w->text = create->lpszName;
        // FALSE would tell the platform's window creation to give up.
        return TRUE;
    }
    case WM_SETTEXT:
        // A null text clears the title.
        w->text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
        return TRUE;
    case WM_GETTEXT:
        return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        // Draws nothing, but the pair marks the window as painted; without it WM_PAINT would keep
        // coming.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass ? w->windowClass->info.hbrBackground : HBRUSH();
        // The built-in classes register no brush, so their background is left alone and 0 reports
        // it as not erased.
        if (!brush)
            return 0;
        RECT r = ClientRect(*w);
        FillRect(HDC(static_cast<std::uint32_t>(wParam)), &r, brush);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // Leaves the focus where it is if a control inside this window already has it, so that
        // activation does not take it away.
        if (LOWORD(wParam) != WA_INACTIVE && !(GetFocus() && IsDescendant(hwnd, GetFocus())))
            SetFocus(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETICON: {
        HICON previous = w->icon;
        w->icon = HICON(static_cast<std::uint32_t>(lParam));
        // Only a window without a parent puts its icon on the display; a child's is just stored.
        if (!w->parent)
            ShowIconOnDisplay(w->icon);
        return static_cast<LRESULT>(previous.id());
    }
    case WM_GETICON:
        return static_cast<LRESULT>(w->icon.id());
    case WM_SETCURSOR:
        // A child's parent has the first say; nobody sets a cursor for a window without one.
        if ((w->style & WS_CHILD) && w->parent)
            return SendMessageW(w->parent, WM_SETCURSOR, wParam, lParam);
        return FALSE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The colours go into the control's own device context, and the result is the id of the
        // brush for its background. DefDlgProcW fills a dialog's background with the
        // WM_CTLCOLORDLG answer.
        HDC hdc(static_cast<std::uint32_t>(wParam));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        return static_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW).id());
    }
    default:
        return 0;
    }
}
