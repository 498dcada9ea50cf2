// The command bar control ("menu_worker"): a row of buttons with images from the bar's
// image list and labels from its string list. A tap on a button posts WM_COMMAND {command,
// 0, bar} to the bar's parent; a tap on a drop-down button's arrow sends it TBN_DROPDOWN;
// a menu-bar button opens its popup above the bar and posts the pick the same way.
#include "host/win/controls/CommandBar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host/gdi/WinGdi.h"
#include "host/image/LoadBitmap.h"
#include "host/res/Resources.h"
#include "host/win/RegisterClassOnce.h"
#include "host/win/WindowTable.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

// A row's measures: the standard ones, and the close ones of a row that would not fit its
// room otherwise.
struct Measures {
    int buttonWidth;  // a button that is not auto-sized
    int arrowWidth;   // the arrow part of a drop-down button
    int padding;
};
constexpr Measures kStandard{24, 11, 5};
constexpr Measures kClose{20, 8, 2};
constexpr int kSeparatorWidth = 6;
constexpr std::size_t kMaxButtonsPerCall = 1024;
constexpr UINT_PTR kTipTimerID = 1;
constexpr UINT kTipDelayMs = 500;  // the handheld's tap-and-hold time
constexpr int kTipPadding = 3;
constexpr COLORREF kImageBackground = RGB(255, 255, 255);

struct BarButton {
    TBBUTTON record;
    std::u16string label;
    HMENU popup;
    RECT rect;  // client coordinates; empty while hidden
};

struct BarImage {
    HBITMAP bitmap;
    bool owned = false;  // loaded from a resource by the bar, so the bar deletes it
};

struct CommandBarState : ControlState {
    std::vector<BarButton> buttons;
    std::vector<std::u16string> strings;
    std::vector<BarImage> images;
    std::vector<std::u16string> tips;  // by button position; copies, so the caller's texts may go
    int pressed = -1;
    HWND tip;
    SIZE bitmapSize{0, 0};  // the pictures' box; zero: each picture its own size
    UINT drawTextFlags = 0;  // added to the labels' drawing, DT_CENTER among them
    Measures measures = kStandard;

    ~CommandBarState() override
    {
        for (const BarImage& image : images)
            if (image.owned)
                DeleteObject(image.bitmap);
        if (IsWindow(tip))
            DestroyWindow(tip);
    }
};

CommandBarState& StateOf(Window& w) { return ControlStateOf<CommandBarState>(w); }

bool IsHidden(const BarButton& b) { return (b.record.fsState & TBSTATE_HIDDEN) != 0; }
bool IsEnabled(const BarButton& b) { return (b.record.fsState & TBSTATE_ENABLED) != 0; }

int IndexOfCommand(const CommandBarState& s, WPARAM command)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        if (s.buttons[i].record.idCommand == static_cast<int>(command))
            return static_cast<int>(i);
    return -1;
}

BarButton* ButtonOfCommand(CommandBarState& s, WPARAM command)
{
    int index = IndexOfCommand(s, command);
    return index < 0 ? nullptr : &s.buttons[static_cast<std::size_t>(index)];
}

HBITMAP ImageOf(const CommandBarState& s, const BarButton& b)
{
    int image = b.record.iBitmap;
    return image >= 0 && static_cast<std::size_t>(image) < s.images.size() ? s.images[static_cast<std::size_t>(image)].bitmap
                                                                           : HBITMAP();
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info;
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The box a button's picture takes: the bar's bitmap size once one is set.
SIZE ImageBox(const CommandBarState& s, HBITMAP bitmap)
{
    if (!bitmap)
        return SIZE{0, 0};
    return s.bitmapSize.cx > 0 && s.bitmapSize.cy > 0 ? s.bitmapSize : BitmapSize(bitmap);
}

// Only indexes into the bar's own string list name a label: a value from outside is
// never taken as a pointer.
std::u16string LabelOf(const CommandBarState& s, INT_PTR stringIndex)
{
    if (stringIndex < 0 || static_cast<std::size_t>(stringIndex) >= s.strings.size())
        return std::u16string();
    return s.strings[static_cast<std::size_t>(stringIndex)];
}

// An auto-sized button is as wide as its picture and label; any other keeps the standard
// width, widened to its label when the label is longer, so that no label is ever cut. In a
// close row a button with a label alone is as wide as that label.
int ButtonWidth(HWND hwnd, const CommandBarState& s, const BarButton& b, const Measures& m)
{
    if (b.record.fsStyle & TBSTYLE_SEP)
        return kSeparatorWidth;
    const int image = ImageBox(s, ImageOf(s, b)).cx;
    int label = 0;
    if (!b.label.empty()) {
        HDC hdc = GetDC(hwnd);
        SIZE size;
        GetTextExtentPoint32W(hdc, b.label.c_str(), static_cast<int>(b.label.size()), &size);
        ReleaseDC(hwnd, hdc);
        label = size.cx;
    }
    const int content = 2 * m.padding + image + label + (image && label ? m.padding : 0);
    int width = m.buttonWidth;
    if ((b.record.fsStyle & TBSTYLE_AUTOSIZE) || (label && !image && m.padding == kClose.padding))
        width = content;
    else if (label)
        width = std::max(width, content);
    return width + ((b.record.fsStyle & TBSTYLE_DROPDOWN) ? m.arrowWidth : 0);
}

int RowWidth(HWND hwnd, const CommandBarState& s, const Measures& m)
{
    int width = 0;
    for (const BarButton& b : s.buttons)
        if (!IsHidden(b))
            width += ButtonWidth(hwnd, s, b, m);
    return width;
}

// The buttons' room: the bar up to the first window it holds (the input panel's button at
// its right end).
int ButtonRoom(HWND hwnd, const Window& w)
{
    RECT client = ClientRect(w);
    int room = client.right;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        POINT left{r.left, r.top};
        ScreenToClient(hwnd, &left);
        room = std::min<int>(room, std::max<int>(0, left.x));
    }
    return room;
}

// Buttons in a row from the left; a row wider than its room closes up, and a button that
// would still reach past the room is left out rather than drawn under what stands there.
void LayOut(HWND hwnd, Window& w)
{
    CommandBarState& s = StateOf(w);
    const int height = ClientRect(w).bottom, room = ButtonRoom(hwnd, w);
    s.measures = RowWidth(hwnd, s, kStandard) > room ? kClose : kStandard;
    int x = 0;
    for (BarButton& b : s.buttons) {
        const int width = IsHidden(b) ? 0 : ButtonWidth(hwnd, s, b, s.measures);
        if (width == 0 || x + width > room) {
            b.rect = RECT{x, 0, x, 0};
            continue;
        }
        b.rect = RECT{x, 0, x + width, height};
        x += width;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

int ButtonAt(const CommandBarState& s, POINT p)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const BarButton& b = s.buttons[i];
        if (!IsHidden(b) && !(b.record.fsStyle & TBSTYLE_SEP) && p.x >= b.rect.left && p.x < b.rect.right &&
            p.y >= b.rect.top && p.y < b.rect.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

BarButton MakeButton(const CommandBarState& s, const TBBUTTON& record)
{
    BarButton b;
    b.record = record;
    b.label = LabelOf(s, record.iString);
    return b;
}

void DrawArrow(HDC hdc, const RECT& r, int arrowWidth, COLORREF ink)
{
    HBRUSH brush = CreateSolidBrush(ink);
    int cx = r.right - arrowWidth / 2 - 1, top = (r.top + r.bottom) / 2 - 2;
    for (int row = 0; row < 3; ++row) {
        RECT line{cx - 2 + row, top + row, cx + 3 - row, top + row + 1};
        FillRect(hdc, &line, brush);
    }
    DeleteObject(brush);
}

void DrawButton(HDC hdc, const CommandBarState& s, const BarButton& b, bool pressed)
{
    if (b.record.fsStyle & TBSTYLE_SEP)
        return;
    RECT r = b.rect;
    if (pressed)
        FillRect(hdc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    COLORREF ink = !IsEnabled(b) ? GetSysColor(COLOR_GRAYTEXT) : pressed ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT);
    const int padding = s.measures.padding;
    int x = r.left + padding;
    if (HBITMAP image = ImageOf(s, b)) {
        // The program's pictures are drawn on white: the bar's face shows through it.
        // A picture larger than the bar's box is cut to it, one smaller is centred in it.
        const SIZE own = BitmapSize(image), box = ImageBox(s, image);
        const int cx = std::min(own.cx, box.cx), cy = std::min(own.cy, box.cy);
        TransparentImage(hdc, x + (box.cx - cx) / 2, (r.top + r.bottom - cy) / 2, cx, cy, HANDLE(image.id()), 0, 0, cx,
                         cy, kImageBackground);
        x += box.cx + padding;
    }
    if (!b.label.empty()) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, ink);
        RECT text{x, r.top, r.right - padding, r.bottom};
        DrawTextW(hdc, b.label.c_str(), static_cast<int>(b.label.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | s.drawTextFlags);
    }
    if (b.record.fsStyle & TBSTYLE_DROPDOWN)
        DrawArrow(hdc, r, s.measures.arrowWidth, ink);
}

void Paint(HWND hwnd, Window& w)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    CommandBarState& s = StateOf(w);
    RECT client = ClientRect(w);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT top{0, 0, client.right, 1};
    FillRect(hdc, &top, HBRUSH(GetStockObject(BLACK_BRUSH)));
    for (std::size_t i = 0; i < s.buttons.size(); ++i)
        if (!IsHidden(s.buttons[i]) && s.buttons[i].rect.right > s.buttons[i].rect.left)
            DrawButton(hdc, s, s.buttons[i], static_cast<int>(i) == s.pressed);
    EndPaint(hwnd, &ps);
}

void PostCommand(HWND bar, int command)
{
    PostMessageW(GetParent(bar), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), static_cast<LPARAM>(bar.id()));
}

void SendDropDown(HWND bar, const BarButton& b)
{
    NMTOOLBARW notify;
    notify.hdr.hwndFrom = bar;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(bar));
    notify.hdr.code = TBN_DROPDOWN;
    notify.iItem = b.record.idCommand;
    notify.tbButton = b.record;
    SendMessageW(GetParent(bar), WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// The popup opens upward from the top of the bar at the button's left edge; the pick
// reaches the parent as a command from the bar.
void OpenPopup(HWND bar, Window& w, int index)
{
    CommandBarState& s = StateOf(w);
    s.pressed = index;
    InvalidateRect(bar, nullptr, TRUE);
    const BarButton& b = s.buttons[static_cast<std::size_t>(index)];
    POINT at{b.rect.left, 0};
    ClientToScreen(bar, &at);
    HMENU popup = b.popup;
    BOOL picked = TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, at.x, at.y, GetParent(bar),
                                   nullptr);
    if (Window* still = Find(bar)) {
        StateOf(*still).pressed = -1;
        InvalidateRect(bar, nullptr, TRUE);
        if (picked)
            PostCommand(bar, picked);
    }
}

LRESULT TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    char16_t text[256] = {};
    int length = GetWindowTextW(hwnd, text, 256);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(hdc, text, length, &client, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    EndPaint(hwnd, &ps);
    return 0;
}

void HideTip(CommandBarState& s)
{
    if (IsWindow(s.tip))
        DestroyWindow(s.tip);
    s.tip = HWND();
}

// The tip of the pressed button, just above it, kept on the screen.
void ShowTip(HWND bar, CommandBarState& s)
{
    if (s.pressed < 0 || static_cast<std::size_t>(s.pressed) >= s.tips.size() ||
        s.tips[static_cast<std::size_t>(s.pressed)].empty())
        return;
    const std::u16string& text = s.tips[static_cast<std::size_t>(s.pressed)];
    RegisterClassOnce(kToolTipClass, TipProc);
    HDC hdc = GetDC(bar);
    SIZE size;
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    ReleaseDC(bar, hdc);
    const RECT& button = s.buttons[static_cast<std::size_t>(s.pressed)].rect;
    POINT at{button.left, button.top};
    ClientToScreen(bar, &at);
    const int width = size.cx + 2 * kTipPadding, height = size.cy + 2 * kTipPadding;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    at.x = std::max(0, std::min<int>(at.x, screenWidth - width));
    at.y = std::max<int>(0, at.y - height);
    HideTip(s);
    s.tip = CreateWindowExW(WS_EX_TOPMOST, kToolTipClass, text.c_str(), WS_POPUP, at.x, at.y, width, height, HWND(),
                            HMENU(), HINSTANCE(), nullptr);
    if (s.tip)
        ShowWindow(s.tip, SW_SHOWNOACTIVATE);
}

LRESULT SetTips(CommandBarState& s, WPARAM count, LPARAM lParam)
{
    s.tips.clear();
    const auto* texts = reinterpret_cast<const char16_t* const*>(lParam);
    for (WPARAM i = 0; texts && i < std::min<WPARAM>(count, kMaxButtonsPerCall); ++i)
        s.tips.emplace_back(texts[i] ? texts[i] : u"");  // a missing text is an empty tip
    return TRUE;
}

void PenDown(HWND hwnd, Window& w, POINT p)
{
    CommandBarState& s = StateOf(w);
    int index = ButtonAt(s, p);
    if (index < 0 || !IsEnabled(s.buttons[static_cast<std::size_t>(index)]))
        return;
    const BarButton& b = s.buttons[static_cast<std::size_t>(index)];
    if (IsMenu(b.popup)) {
        OpenPopup(hwnd, w, index);
        return;
    }
    if ((b.record.fsStyle & TBSTYLE_DROPDOWN) && p.x >= b.rect.right - s.measures.arrowWidth) {
        SendDropDown(hwnd, b);
        return;
    }
    s.pressed = index;
    SetCapture(hwnd);
    SetTimer(hwnd, kTipTimerID, kTipDelayMs, nullptr);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PenUp(HWND hwnd, Window& w, POINT p)
{
    CommandBarState& s = StateOf(w);
    int pressed = s.pressed;
    if (pressed < 0)
        return;
    s.pressed = -1;
    KillTimer(hwnd, kTipTimerID);
    HideTip(s);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    if (ButtonAt(s, p) == pressed)
        PostCommand(hwnd, s.buttons[static_cast<std::size_t>(pressed)].record.idCommand);
}

LRESULT AddBitmap(CommandBarState& s, WPARAM count, const TBADDBITMAP* add)
{
    if (!add || count == 0)
        return -1;
    BarImage image;
    if (add->hInst) {
        image.bitmap = LoadBitmapW(add->hInst, MAKEINTRESOURCEW(static_cast<WORD>(add->nID)));
        image.owned = true;
    } else {
        image.bitmap = HBITMAP(static_cast<std::uint32_t>(add->nID));
    }
    // Every call adds new images, also for a bitmap added before; a strip of `count`
    // images is kept as one bitmap in each of its slots.
    LRESULT first = static_cast<LRESULT>(s.images.size());
    for (WPARAM i = 0; i < std::min<WPARAM>(count, kMaxButtonsPerCall); ++i) {
        s.images.push_back(image);
        image.owned = false;
    }
    return first;
}

LRESULT AddStrings(CommandBarState& s, WPARAM instance, LPARAM lParam)
{
    LRESULT first = static_cast<LRESULT>(s.strings.size());
    if (instance) {
        const char16_t* text = nullptr;
        int length = LoadStringW(HINSTANCE(static_cast<std::uint32_t>(instance)), static_cast<UINT>(lParam),
                                 reinterpret_cast<LPWSTR>(&text), 0);
        if (length <= 0)
            return -1;
        s.strings.emplace_back(text, static_cast<std::size_t>(length));
        return first;
    }
    // A list of 0-ended strings, ended by an empty one.
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    if (!text)
        return -1;
    while (*text) {
        std::u16string one(text);
        text += one.size() + 1;
        s.strings.push_back(std::move(one));
    }
    return first;
}

LRESULT GetButtonInfo(const CommandBarState& s, WPARAM command, TBBUTTONINFOW* info)
{
    if (!info || info->cbSize != sizeof(TBBUTTONINFOW))
        return -1;
    int index = IndexOfCommand(s, command);
    if (index < 0)
        return -1;
    const BarButton& b = s.buttons[static_cast<std::size_t>(index)];
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = b.record.iBitmap;
    if (info->dwMask & TBIF_STATE)
        info->fsState = b.record.fsState;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = b.record.fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = b.record.dwData;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = b.record.idCommand;
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        std::size_t n = std::min<std::size_t>(b.label.size(), static_cast<std::size_t>(info->cchText - 1));
        std::copy_n(b.label.begin(), n, info->pszText);
        info->pszText[n] = 0;
    }
    return index;
}

LRESULT SetButtonInfo(CommandBarState& s, WPARAM command, const TBBUTTONINFOW* info)
{
    if (!info || info->cbSize != sizeof(TBBUTTONINFOW))
        return FALSE;
    BarButton* b = ButtonOfCommand(s, command);
    if (!b)
        return FALSE;
    if (info->dwMask & TBIF_IMAGE)
        b->record.iBitmap = info->iImage;
    if (info->dwMask & TBIF_STATE)
        b->record.fsState = info->fsState;
    if (info->dwMask & TBIF_STYLE)
        b->record.fsStyle = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        b->record.dwData = info->lParam;
    if (info->dwMask & TBIF_COMMAND)
        b->record.idCommand = info->idCommand;
    if (info->dwMask & TBIF_TEXT) {
        // The new label joins the string list, so that the button's record names it and a
        // delete and re-insert of that record (to change its style) keeps it.
        b->label = info->pszText ? info->pszText : u"";
        b->record.iString = static_cast<INT_PTR>(s.strings.size());
        s.strings.push_back(b->label);
    }
    return TRUE;
}

// The state-bit messages: test or change one bit of the button with that command.
LRESULT StateBit(CommandBarState& s, WPARAM command, BYTE bit, bool change, bool on)
{
    BarButton* b = ButtonOfCommand(s, command);
    if (!b)
        return change ? FALSE : 0;
    if (!change)
        return (b->record.fsState & bit) ? TRUE : FALSE;
    b->record.fsState = static_cast<BYTE>(on ? b->record.fsState | bit : b->record.fsState & ~bit);
    return TRUE;
}

LRESULT ButtonRect(const CommandBarState& s, int index, RECT* out)
{
    if (!out || index < 0 || static_cast<std::size_t>(index) >= s.buttons.size() ||
        IsHidden(s.buttons[static_cast<std::size_t>(index)]))
        return FALSE;
    *out = s.buttons[static_cast<std::size_t>(index)].rect;
    return TRUE;
}

}  // namespace

void SetCommandBarButtonMenu(HWND bar, int command, HMENU popup)
{
    Window* w = Find(bar);
    if (!w || !(ClassNameIs(*w, kCommandBarClass) || ClassNameIs(*w, kSoftKeyBarClass)))
        return;
    if (BarButton* b = ButtonOfCommand(StateOf(*w), static_cast<WPARAM>(command)))
        b->popup = popup;
}

LRESULT CommandBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    CommandBarState& s = StateOf(*w);
    LRESULT result = 0;
    switch (message) {
    case WM_PAINT:
        Paint(hwnd, *w);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        break;
    case WM_LBUTTONDOWN:
        PenDown(hwnd, *w, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        PenUp(hwnd, *w, PointOf(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kTipTimerID) {
            KillTimer(hwnd, kTipTimerID);
            ShowTip(hwnd, s);
        }
        return 0;
    case WM_DESTROY:
        HideTip(s);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
        const auto* records = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!records)
            return FALSE;
        if (message == TB_ADDBUTTONS) {
            for (WPARAM i = 0; i < std::min<WPARAM>(wParam, kMaxButtonsPerCall); ++i)
                s.buttons.push_back(MakeButton(s, records[i]));
        } else {
            std::size_t at = std::min<std::size_t>(wParam, s.buttons.size());
            s.buttons.insert(s.buttons.begin() + static_cast<std::ptrdiff_t>(at), MakeButton(s, *records));
        }
        result = TRUE;
        break;
    }
    case TB_DELETEBUTTON:
        if (wParam >= s.buttons.size())
            return FALSE;
        s.buttons.erase(s.buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        s.pressed = -1;
        result = TRUE;
        break;
    case TB_GETBUTTON:
        if (wParam >= s.buttons.size() || !lParam)
            return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = s.buttons[wParam].record;
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(s.buttons.size());
    case TB_COMMANDTOINDEX:
        return IndexOfCommand(s, wParam);
    case TB_ADDBITMAP:
        return AddBitmap(s, wParam, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDSTRING:
        return AddStrings(s, wParam, lParam);
    case TB_GETBUTTONINFO:
        return GetButtonInfo(s, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
    case TB_SETBUTTONINFO:
        result = SetButtonInfo(s, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
        break;
    case TB_ISBUTTONHIDDEN:
        return StateBit(s, wParam, TBSTATE_HIDDEN, false, false);
    case TB_ISBUTTONENABLED:
        return StateBit(s, wParam, TBSTATE_ENABLED, false, false);
    case TB_HIDEBUTTON:
        result = StateBit(s, wParam, TBSTATE_HIDDEN, true, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
        break;
    case TB_ENABLEBUTTON:
        result = StateBit(s, wParam, TBSTATE_ENABLED, true, LOWORD(static_cast<std::uintptr_t>(lParam)) != 0);
        break;
    case TB_AUTOSIZE:
        break;
    case TB_SETBITMAPSIZE:
        s.bitmapSize = SIZE{LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))};
        result = TRUE;
        break;
    case TB_SETDRAWTEXTFLAGS: {
        const UINT before = s.drawTextFlags;
        s.drawTextFlags = (before & ~static_cast<UINT>(wParam)) | (static_cast<UINT>(lParam) & static_cast<UINT>(wParam));
        LayOut(hwnd, *w);
        return before;
    }
    case TB_GETITEMRECT:
        return ButtonRect(s, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case TB_GETRECT:
        return ButtonRect(s, IndexOfCommand(s, wParam), reinterpret_cast<RECT*>(lParam));
    case TB_SETTOOLTIPS:
        return SetTips(s, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    LayOut(hwnd, *w);
    return result;
}

}  // namespace host::win
