// Popup menu tracking: a borderless top-level window lists the items (owner-drawn ones
// measured and drawn by the owner), and a loop of its own follows the pen until an item
// is picked or the menu is dismissed. The pen is captured for the owner, so the menu
// never takes the activation from the owner's window; pen and key input is used up by
// the menu, everything else goes through the message filter as in a dialog box.
#include "host/win/PopupMenu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/win/MenuTable.h"
#include "host/win/MenuTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WindowTable.h"

namespace host::win {
namespace {

constexpr int kFrame = 1;
constexpr int kTextMargin = 14;  // room for the check mark on the left, and as much on the right
constexpr int kSeparatorHeight = 7;
constexpr int kMinTextRowHeight = 20;
constexpr int kMinWidth = 40;

struct Row {
    MenuItem item;  // a copy: the owner may change the menu while it is shown
    RECT rect;      // popup client coordinates
};

struct Tracking {
    HMENU menu;
    HWND owner;
    HWND popup;
    std::vector<Row> rows;
    int hot = -1;
    bool penDown = false;  // a pen-down seen by this menu (the lift of the opening tap is not)
    bool done = false;
    UINT picked = 0;
};

Tracking* g_tracking = nullptr;
std::function<void(HWND, HMENU)> g_popupHook;

bool IsSeparator(const MenuItem& item) { return (item.type & MFT_SEPARATOR) != 0; }
bool IsOwnerDrawn(const MenuItem& item) { return (item.type & MFT_OWNERDRAW) != 0; }
bool IsGrayed(const MenuItem& item) { return (item.state & MFS_GRAYED) != 0; }
bool IsSelectable(const MenuItem& item) { return !IsSeparator(item) && !IsGrayed(item) && !item.submenu; }

// The label as shown: "&" marks the mnemonic and is not drawn; "&&" draws one "&".
std::u16string ShownLabel(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

SIZE MeasureRow(Tracking& t, HDC hdc, const MenuItem& item)
{
    if (IsSeparator(item))
        return SIZE{0, kSeparatorHeight};
    if (IsOwnerDrawn(item)) {
        MEASUREITEMSTRUCT measure;
        measure.CtlType = ODT_MENU;
        measure.itemID = item.id;
        measure.itemData = item.data;
        SendMessageW(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        return SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
    }
    std::u16string label = ShownLabel(item.text);
    SIZE text;
    GetTextExtentPoint32W(hdc, label.c_str(), static_cast<int>(label.size()), &text);
    return SIZE{text.cx + 2 * kTextMargin, std::max<LONG>(text.cy + 6, kMinTextRowHeight)};
}

// Lays the rows out top to bottom and returns the popup's size.
SIZE LayOut(Tracking& t)
{
    MenuRecord* record = FindMenu(t.menu);
    HDC hdc = GetDC(t.popup);
    int width = kMinWidth, y = kFrame;
    for (const MenuItem& item : record->items) {
        SIZE size = MeasureRow(t, hdc, item);
        width = std::max<int>(width, size.cx);
        t.rows.push_back(Row{item, RECT{kFrame, y, 0, y + static_cast<LONG>(size.cy)}});
        y += size.cy;
    }
    ReleaseDC(t.popup, hdc);
    for (Row& row : t.rows)
        row.rect.right = kFrame + width;
    return SIZE{width + 2 * kFrame, y + kFrame};
}

POINT Placement(UINT flags, int x, int y, SIZE size)
{
    if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    const host::gdi::Surface& screen = host::gdi::Screen();
    x = std::max(0, std::min(x, screen.width - static_cast<int>(size.cx)));
    y = std::max(0, std::min(y, screen.height - static_cast<int>(size.cy)));
    return POINT{x, y};
}

void DrawTextRow(HDC hdc, const Row& row, bool hot)
{
    RECT r = row.rect;
    FillRect(hdc, &r, HBRUSH(GetStockObject(hot ? BLACK_BRUSH : WHITE_BRUSH)));
    COLORREF ink = IsGrayed(row.item) ? GetSysColor(COLOR_GRAYTEXT) : hot ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (row.item.state & MFS_CHECKED) {
        int mid = (r.top + r.bottom) / 2;
        RECT mark{r.left + 4, mid - 2, r.left + 9, mid + 3};
        HBRUSH brush = CreateSolidBrush(ink);
        FillRect(hdc, &mark, brush);
        DeleteObject(brush);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, ink);
    std::u16string label = ShownLabel(row.item.text);
    RECT text{r.left + kTextMargin, r.top, r.right, r.bottom};
    DrawTextW(hdc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void DrawRow(Tracking& t, HDC hdc, std::size_t index)
{
    const Row& row = t.rows[index];
    bool hot = static_cast<int>(index) == t.hot;
    if (IsOwnerDrawn(row.item)) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = row.item.id;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (hot ? ODS_SELECTED : 0) | (IsGrayed(row.item) ? ODS_GRAYED : 0) |
                         ((row.item.state & MFS_CHECKED) ? ODS_CHECKED : 0);
        draw.hwndItem = HWND(t.menu);
        draw.hDC = hdc;
        draw.rcItem = row.rect;
        draw.itemData = row.item.data;
        SendMessageW(t.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    } else if (IsSeparator(row.item)) {
        RECT r = row.rect;
        FillRect(hdc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
        int mid = (r.top + r.bottom) / 2;
        RECT line{r.left + 2, mid, r.right - 2, mid + 1};
        FillRect(hdc, &line, HBRUSH(GetStockObject(BLACK_BRUSH)));
    } else {
        DrawTextRow(hdc, row, hot);
    }
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (g_tracking && g_tracking->popup == hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(hdc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
        FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
        for (std::size_t i = 0; i < g_tracking->rows.size(); ++i)
            DrawRow(*g_tracking, hdc, i);
    }
    EndPaint(hwnd, &ps);
}

int RowAt(const Tracking& t, POINT screen)
{
    POINT p = screen;
    ScreenToClient(t.popup, &p);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const RECT& r = t.rows[i].rect;
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

bool InPopup(const Tracking& t, POINT screen)
{
    RECT r;
    GetWindowRect(t.popup, &r);
    return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

void SetHot(Tracking& t, int row)
{
    if (row >= 0 && !IsSelectable(t.rows[static_cast<std::size_t>(row)].item))
        row = -1;
    if (row == t.hot)
        return;
    t.hot = row;
    InvalidateRect(t.popup, nullptr, FALSE);
}

void Pick(Tracking& t, int row)
{
    t.picked = t.rows[static_cast<std::size_t>(row)].item.id;
    t.done = true;
}

// The next selectable row from the hot one in `step` direction, wrapping round.
int NextSelectable(const Tracking& t, int step)
{
    int count = static_cast<int>(t.rows.size());
    int row = t.hot;
    for (int i = 0; i < count; ++i) {
        row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
        if (IsSelectable(t.rows[static_cast<std::size_t>(row)].item))
            return row;
    }
    return -1;
}

// Pen and key input belongs to the menu while it is up; true when the message was used.
bool TakeInput(Tracking& t, const MSG& msg)
{
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!InPopup(t, msg.pt)) {
            t.done = true;  // a tap outside dismisses the menu and does nothing else
            return true;
        }
        t.penDown = true;
        SetHot(t, RowAt(t, msg.pt));
        return true;
    case WM_MOUSEMOVE:
        if (t.penDown)
            SetHot(t, RowAt(t, msg.pt));
        return true;
    case WM_LBUTTONUP: {
        if (!t.penDown)
            return true;
        t.penDown = false;
        int row = RowAt(t, msg.pt);
        if (row >= 0 && IsSelectable(t.rows[static_cast<std::size_t>(row)].item))
            Pick(t, row);
        else
            SetHot(t, -1);
        return true;
    }
    case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE)
            t.done = true;
        else if (msg.wParam == VK_DOWN || msg.wParam == VK_UP)
            SetHot(t, NextSelectable(t, msg.wParam == VK_DOWN ? 1 : -1));
        else if (msg.wParam == VK_RETURN && t.hot >= 0)
            Pick(t, t.hot);
        return true;
    case WM_KEYUP:
    case WM_CHAR:
        return true;
    default:
        return false;
    }
}

void RunTracking(Tracking& t)
{
    MSG msg;
    while (!t.done) {
        if (!IsWindow(t.owner) || !IsWindow(t.popup))
            break;
        if (!GetMessageW(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
            break;
        }
        if (TakeInput(t, msg) || FilterMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void SetPopupMenuHook(std::function<void(HWND, HMENU)> hook) { g_popupHook = std::move(hook); }

}  // namespace host::win

using namespace host::win;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*)
{
    if (g_tracking || !IsMenu(menu) || !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(flags & TPM_NONOTIFY))
        SendMessageW(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.id()), MAKELPARAM(0, FALSE));
    if (!IsMenu(menu) || !IsWindow(owner) || GetMenuItemCount(menu) <= 0)
        return FALSE;

    Tracking t;
    t.menu = menu;
    t.owner = owner;
    t.popup = CreateWindowExW(0, kPopupMenuClass, u"", WS_POPUP, 0, 0, 0, 0, TopLevelOf(owner), HMENU(), HINSTANCE(),
                              nullptr);
    if (!t.popup)
        return FALSE;
    g_tracking = &t;
    SIZE size = LayOut(t);
    POINT at = Placement(flags, x, y, size);
    MoveWindow(t.popup, at.x, at.y, size.cx, size.cy, FALSE);
    ShowWindow(t.popup, SW_SHOWNOACTIVATE);
    HWND previousCapture = SetCapture(owner);
    if (g_popupHook)
        g_popupHook(t.popup, menu);
    RunTracking(t);
    g_tracking = nullptr;
    if (GetCapture() == owner)
        ReleaseCapture();
    if (previousCapture && IsWindow(previousCapture))
        SetCapture(previousCapture);
    if (IsWindow(t.popup))
        DestroyWindow(t.popup);

    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(t.picked);
    if (t.picked && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(t.picked), 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, RECT* rect)
{
    if (!g_tracking || g_tracking->menu != menu || item >= g_tracking->rows.size() || !rect)
        return FALSE;
    RECT r = g_tracking->rows[item].rect;
    POINT topLeft{r.left, r.top};
    ClientToScreen(g_tracking->popup, &topLeft);
    *rect = RECT{topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
    return TRUE;
}
