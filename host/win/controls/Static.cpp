// The static control: a text, a picture or an empty panel, coloured by its parent's answer
// to WM_CTLCOLORSTATIC.
#include <algorithm>

#include "host/gdi/WinGdi.h"
#include "host/image/LoadBitmap.h"
#include "host/win/Classes.h"
#include "host/win/WindowTable.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

struct StaticState : ControlState {
    HFONT font;
    HBITMAP image;
    bool ownsImage = false;  // loaded from the title's resource id, so deleted here
    ~StaticState() override
    {
        if (ownsImage && image)
            DeleteObject(image);
    }
};

StaticState& StateOf(Window& w) { return ControlStateOf<StaticState>(w); }

bool IsPicture(const Window& w) { return (w.style & SS_TYPEMASK) == SS_BITMAP; }

// A picture's title may name its bitmap resource: 0xFFFF and the id, as a template gives it.
void LoadTitlePicture(Window& w, const CREATESTRUCTW* create)
{
    if (!IsPicture(w) || !create || !create->lpszName || create->lpszName[0] != 0xFFFF || !create->lpszName[1])
        return;
    StaticState& s = StateOf(w);
    s.image = LoadBitmapW(create->hInstance, MAKEINTRESOURCEW(static_cast<WORD>(create->lpszName[1])));
    s.ownsImage = static_cast<bool>(s.image);
    w.text.clear();
}

void DrawPicture(HDC hdc, HBITMAP image, const RECT& client)
{
    BITMAP info{};
    if (!image || !GetObjectW(image, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(source, image);
    BitBlt(hdc, 0, 0, std::min<int>(client.right, info.bmWidth), std::min<int>(client.bottom, info.bmHeight), source, 0,
           0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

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
    if (IsPicture(self)) {
        DrawPicture(hdc, StateOf(self).image, client);
    } else if (!self.text.empty()) {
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
        // A bordered panel keeps its text off the border.
        const int inset = (self.style & WS_BORDER) ? 3 : 0;
        RECT area{client.left + inset, client.top + inset, client.right - inset, client.bottom - inset};
        DrawTextW(hdc, self.text.c_str(), static_cast<int>(self.text.size()), &area, format);
    }
    if (self.style & WS_BORDER)
        FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_CREATE:
        LoadTitlePicture(*w, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    case WM_PAINT:
        PaintStatic(hwnd, *w);
        return 0;
    case STM_SETIMAGE: {
        if (wParam != IMAGE_BITMAP)
            return 0;
        StaticState& s = StateOf(*w);
        HBITMAP old = s.image;
        s.image = HBITMAP(static_cast<std::uint32_t>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        if (s.ownsImage) {
            // The caller never had the one loaded from the template.
            s.ownsImage = false;
            DeleteObject(old);
            return 0;
        }
        return static_cast<LRESULT>(old.id());
    }
    case STM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? static_cast<LRESULT>(StateOf(*w).image.id()) : 0;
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
