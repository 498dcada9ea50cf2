// The static control: a text or an empty panel, coloured by its parent's answer to
// WM_CTLCOLORSTATIC.
#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/WindowTable.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

struct StaticState : ControlState {
    HFONT font;
};

StaticState& StateOf(Window& w) { return ControlStateOf<StaticState>(w); }

void PaintStatic(HWND hwnd, Window& w)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HWND parent = w.parent;
    HBRUSH brush(static_cast<std::uint32_t>(
        SendMessageW(parent ? parent : hwnd, WM_CTLCOLORSTATIC, static_cast<WPARAM>(hdc.id()), static_cast<LPARAM>(hwnd.id()))));
    if (!IsWindow(hwnd)) {
        EndPaint(hwnd, &ps);
        return;
    }
    Window& self = Get(hwnd);
    RECT client = ClientRect(self);
    if (brush)
        FillRect(hdc, &client, brush);
    if (!self.text.empty()) {
        if (StateOf(self).font)
            SelectObject(hdc, StateOf(self).font);
        UINT format = DT_NOPREFIX;
        switch (self.style & 0x3) {
        case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
        default: format |= DT_LEFT | DT_WORDBREAK; break;
        }
        if (self.style & SS_CENTERIMAGE)
            format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        DrawTextW(hdc, self.text.c_str(), static_cast<int>(self.text.size()), &client, format);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_PAINT:
        PaintStatic(hwnd, *w);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted with the parent's brush in WM_PAINT
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        StateOf(*w).font = HFONT(static_cast<std::uint32_t>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(StateOf(*w).font.id());
    case WM_LBUTTONUP:
        // A text that reports clicks tells its parent, as a button does, when the pen is
        // let go over it.
        if ((w->style & SS_NOTIFY) && InClient(*w, PointOf(lParam)))
            PostNotify(hwnd, STN_CLICKED);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Forms keep one hidden; it needs no behaviour of its own.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace host::win
