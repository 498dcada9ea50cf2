// Popup menu tracking: a borderless top-level window lists the items (owner-drawn ones
// measured and drawn by the owner), an item with a submenu opens it in a window of its own
// beside the row, and a loop of its own follows the pen until an item of any level is
// picked or the menu is dismissed. The pen is captured for the owner, so the menu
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

// One shown menu: the root, or a submenu opened from the hot row of the level before it.
struct Level {
    HMENU menu;
    HWND popup;
    std::vector<Row> rows;
    int hot = -1;
    // A pen-up picks only in a level the pen went down in or came into: a level that opened
    // under a pen already down waits until the pen has left it.
    bool armed = true;
};

struct Tracking {
    HWND owner;
    std::vector<Level> levels;  // levels.front() is the menu tracked
    bool penDown = false;  // a pen-down seen by this menu (the lift of the opening tap is not)
    POINT pen{-1, -1};     // where the pen was last seen, screen coordinates
    bool done = false;
    UINT picked = 0;
    // The lowest row any level may reach: a menu that opens upward from a menu bar keeps all
    // its levels above the bar, as the platform never covers it with a menu.
    int floor = 0;
};

constexpr int kSubmenuArrowWidth = 10;

Tracking* g_tracking = nullptr;
std::function<void(HWND, HMENU)> g_popupHook;

bool IsSeparator(const MenuItem& item) { return (item.type & MFT_SEPARATOR) != 0; }
bool IsOwnerDrawn(const MenuItem& item) { return (item.type & MFT_OWNERDRAW) != 0; }
bool IsGrayed(const MenuItem& item) { return (item.state & MFS_GRAYED) != 0; }
bool IsSelectable(const MenuItem& item) { return !IsSeparator(item) && !IsGrayed(item) && !item.submenu; }
bool OpensSubmenu(const MenuItem& item) { return item.submenu && !IsGrayed(item) && IsMenu(item.submenu); }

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
    return SIZE{text.cx + 2 * kTextMargin + (item.submenu ? kSubmenuArrowWidth : 0),
                std::max<LONG>(text.cy + 6, kMinTextRowHeight)};
}

// Lays the rows out top to bottom and returns the popup's size.
SIZE LayOut(Tracking& t, Level& level)
{
    MenuRecord* record = FindMenu(level.menu);
    HDC hdc = GetDC(level.popup);
    int width = kMinWidth, y = kFrame;
    for (const MenuItem& item : record->items) {
        SIZE size = MeasureRow(t, hdc, item);
        width = std::max<int>(width, size.cx);
        level.rows.push_back(Row{item, RECT{kFrame, y, 0, y + static_cast<LONG>(size.cy)}});
        y += size.cy;
    }
    ReleaseDC(level.popup, hdc);
    for (Row& row : level.rows)
        row.rect.right = kFrame + width;
    return SIZE{width + 2 * kFrame, y + kFrame};
}

POINT Placement(UINT flags, int x, int y, SIZE size, int floor)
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
    y = std::max(0, std::min(y, floor - static_cast<int>(size.cy)));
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
    if (row.item.submenu) {
        // A small arrowhead pointing right: the row opens a submenu.
        HBRUSH brush = CreateSolidBrush(ink);
        const int x = r.right - kSubmenuArrowWidth, mid = (r.top + r.bottom) / 2;
        for (int i = 0; i < 4; ++i) {
            RECT line{x + i, mid - 3 + i, x + i + 1, mid + 4 - i};
            FillRect(hdc, &line, brush);
        }
        DeleteObject(brush);
    }
}

void DrawRow(Tracking& t, const Level& level, HDC hdc, std::size_t index)
{
    const Row& row = level.rows[index];
    bool hot = static_cast<int>(index) == level.hot;
    if (IsOwnerDrawn(row.item)) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = row.item.id;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (hot ? ODS_SELECTED : 0) | (IsGrayed(row.item) ? ODS_GRAYED : 0) |
                         ((row.item.state & MFS_CHECKED) ? ODS_CHECKED : 0);
        draw.hwndItem = HWND(level.menu);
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
    if (g_tracking) {
        for (const Level& level : g_tracking->levels) {
            if (level.popup != hwnd)
                continue;
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(hdc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
            FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
            for (std::size_t i = 0; i < level.rows.size(); ++i)
                DrawRow(*g_tracking, level, hdc, i);
        }
    }
    EndPaint(hwnd, &ps);
}

int RowAt(const Level& level, POINT screen)
{
    POINT p = screen;
    ScreenToClient(level.popup, &p);
    for (std::size_t i = 0; i < level.rows.size(); ++i) {
        const RECT& r = level.rows[i].rect;
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

bool InPopup(const Level& level, POINT screen)
{
    RECT r;
    GetWindowRect(level.popup, &r);
    return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

// The deepest level under the point; -1 when the point is outside every level.
int LevelAt(const Tracking& t, POINT screen)
{
    for (std::size_t i = t.levels.size(); i-- > 0;)
        if (InPopup(t.levels[i], screen))
            return static_cast<int>(i);
    return -1;
}

// Closes the levels deeper than `depth`.
void CloseBelow(Tracking& t, std::size_t depth)
{
    while (t.levels.size() > depth + 1) {
        if (IsWindow(t.levels.back().popup))
            DestroyWindow(t.levels.back().popup);
        t.levels.pop_back();
    }
}

// The left edge of a submenu beside its parent: to the right of it, else to the left, and
// with room on neither side against the screen's edge on the roomier side, so that it covers
// as little of the parent as it can.
int BesideParent(const RECT& parent, LONG width)
{
    const int screen = host::gdi::Screen().width;
    if (parent.right + width <= screen)
        return parent.right;
    if (parent.left - width >= 0)
        return parent.left - width;
    return screen - parent.right >= parent.left ? screen - width : 0;
}

// Shows a level: the owner is told first, then the window is placed and the test hook runs.
// A submenu gives the window of its parent level: it opens to the right of it or, without
// room there, to the left.
bool ShowLevel(Tracking& t, HMENU menu, UINT flags, int x, int y, LPARAM initInfo, const RECT* parent = nullptr)
{
    if (!(flags & TPM_NONOTIFY))
        SendMessageW(t.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.id()), initInfo);
    if (!IsMenu(menu) || !IsWindow(t.owner) || GetMenuItemCount(menu) <= 0)
        return false;
    Level level;
    level.menu = menu;
    // Above every window, the input panel and the title band among them, as a menu is.
    level.popup = CreateWindowExW(WS_EX_TOPMOST, kPopupMenuClass, u"", WS_POPUP, 0, 0, 0, 0, TopLevelOf(t.owner), HMENU(),
                                  HINSTANCE(), nullptr);
    if (!level.popup)
        return false;
    t.levels.push_back(std::move(level));
    Level& shown = t.levels.back();
    SIZE size = LayOut(t, shown);
    if (parent)
        x = BesideParent(*parent, size.cx);
    POINT at = Placement(flags, x, y, size, t.floor);
    MoveWindow(shown.popup, at.x, at.y, size.cx, size.cy, FALSE);
    shown.armed = !(t.penDown && InPopup(shown, t.pen));
    ShowWindow(shown.popup, SW_SHOWNOACTIVATE);
    if (g_popupHook)
        g_popupHook(shown.popup, menu);
    return true;
}

// A submenu opens beside its row.
void OpenSubmenu(Tracking& t, std::size_t depth)
{
    Level& parent = t.levels[depth];
    const Row& row = parent.rows[static_cast<std::size_t>(parent.hot)];
    RECT window;
    GetWindowRect(parent.popup, &window);
    POINT rowTop{row.rect.left, row.rect.top - kFrame};
    ClientToScreen(parent.popup, &rowTop);
    const HMENU submenu = row.item.submenu;
    const LPARAM info = MAKELPARAM(static_cast<WORD>(parent.hot), FALSE);
    ShowLevel(t, submenu, TPM_LEFTALIGN, window.right, rowTop.y, info, &window);
}

// Makes a row of a level hot; a row with a submenu opens it, and deeper levels of another
// row close.
void SetHot(Tracking& t, std::size_t depth, int row)
{
    Level* level = &t.levels[depth];
    if (row >= 0) {
        const MenuItem& item = level->rows[static_cast<std::size_t>(row)].item;
        if (!IsSelectable(item) && !OpensSubmenu(item))
            row = -1;
    }
    if (row == level->hot && t.levels.size() > depth + 1)
        return;  // its submenu is open already
    CloseBelow(t, depth);
    level = &t.levels[depth];
    if (row != level->hot) {
        level->hot = row;
        InvalidateRect(level->popup, nullptr, FALSE);
    }
    if (row >= 0 && OpensSubmenu(level->rows[static_cast<std::size_t>(row)].item))
        OpenSubmenu(t, depth);
}

void Pick(Tracking& t, std::size_t depth, int row)
{
    t.picked = t.levels[depth].rows[static_cast<std::size_t>(row)].item.id;
    t.done = true;
}

// The next selectable row from the hot one in `step` direction, wrapping round.
int NextSelectable(const Level& level, int step)
{
    int count = static_cast<int>(level.rows.size());
    int row = level.hot;
    for (int i = 0; i < count; ++i) {
        row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
        const MenuItem& item = level.rows[static_cast<std::size_t>(row)].item;
        if (IsSelectable(item) || OpensSubmenu(item))
            return row;
    }
    return -1;
}

// The pen over a level makes its row hot; outside every level it changes nothing.
void Follow(Tracking& t, POINT screen)
{
    int depth = LevelAt(t, screen);
    if (depth >= 0)
        SetHot(t, static_cast<std::size_t>(depth), RowAt(t.levels[static_cast<std::size_t>(depth)], screen));
}

void OnKey(Tracking& t, WPARAM key)
{
    const std::size_t depth = t.levels.size() - 1;
    Level& level = t.levels[depth];
    const bool hotOpens = level.hot >= 0 && OpensSubmenu(level.rows[static_cast<std::size_t>(level.hot)].item);
    if (key == VK_ESCAPE) {
        t.done = true;
    } else if (key == VK_DOWN || key == VK_UP) {
        // Moving in the deepest level keeps its submenus shut until asked for.
        int next = NextSelectable(level, key == VK_DOWN ? 1 : -1);
        if (next != level.hot) {
            level.hot = next;
            InvalidateRect(level.popup, nullptr, FALSE);
        }
    } else if ((key == VK_RIGHT || key == VK_RETURN) && hotOpens) {
        OpenSubmenu(t, depth);
        Level& child = t.levels.back();
        child.hot = NextSelectable(child, 1);
    } else if (key == VK_LEFT && depth > 0) {
        CloseBelow(t, depth - 1);
    } else if (key == VK_RETURN && level.hot >= 0) {
        Pick(t, depth, level.hot);
    }
}

// Pen and key input belongs to the menu while it is up; true when the message was used.
bool TakeInput(Tracking& t, const MSG& msg)
{
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (LevelAt(t, msg.pt) < 0) {
            t.done = true;  // a tap outside dismisses the menu and does nothing else
            return true;
        }
        t.penDown = true;
        t.pen = msg.pt;
        t.levels[static_cast<std::size_t>(LevelAt(t, msg.pt))].armed = true;
        Follow(t, msg.pt);
        return true;
    case WM_MOUSEMOVE:
        t.pen = msg.pt;
        for (Level& level : t.levels)
            if (!InPopup(level, msg.pt))
                level.armed = true;
        if (t.penDown)
            Follow(t, msg.pt);
        return true;
    case WM_LBUTTONUP: {
        if (!t.penDown)
            return true;
        t.penDown = false;
        const int depth = LevelAt(t, msg.pt);
        if (depth < 0 || !t.levels[static_cast<std::size_t>(depth)].armed)
            return true;
        Level& level = t.levels[static_cast<std::size_t>(depth)];
        const int row = RowAt(level, msg.pt);
        if (row >= 0 && IsSelectable(level.rows[static_cast<std::size_t>(row)].item)) {
            Pick(t, static_cast<std::size_t>(depth), row);
        } else if (row < 0 || !OpensSubmenu(level.rows[static_cast<std::size_t>(row)].item)) {
            level.hot = -1;
            InvalidateRect(level.popup, nullptr, FALSE);
        }
        return true;
    }
    case WM_KEYDOWN:
        OnKey(t, msg.wParam);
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
        if (!IsWindow(t.owner) || !IsWindow(t.levels.front().popup))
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
    Tracking t;
    t.owner = owner;
    const int screenHeight = host::gdi::Screen().height;
    t.floor = (flags & TPM_BOTTOMALIGN) ? std::clamp(y, 0, screenHeight) : screenHeight;
    g_tracking = &t;
    HWND previousCapture = SetCapture(owner);
    if (ShowLevel(t, menu, flags, x, y, MAKELPARAM(0, FALSE)))
        RunTracking(t);
    g_tracking = nullptr;
    if (GetCapture() == owner)
        ReleaseCapture();
    if (previousCapture && IsWindow(previousCapture))
        SetCapture(previousCapture);
    const bool shown = !t.levels.empty();
    for (const Level& level : t.levels)
        if (IsWindow(level.popup))
            DestroyWindow(level.popup);
    if (!shown)
        return FALSE;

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
    if (!g_tracking || !rect)
        return FALSE;
    const Level* level = nullptr;
    for (const Level& shown : g_tracking->levels)
        if (shown.menu == menu)
            level = &shown;
    if (!level || item >= level->rows.size())
        return FALSE;
    RECT r = level->rows[item].rect;
    POINT topLeft{r.left, r.top};
    ClientToScreen(level->popup, &topLeft);
    *rect = RECT{topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
    return TRUE;
}
