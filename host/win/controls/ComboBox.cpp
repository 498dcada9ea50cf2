// The combo box: an edit part (or, for the drop-down list kind, the selected text) with a
// button that drops a list down in a popup below it. Its items live in that list box.
// Notifications reach the parent as posted WM_COMMAND messages, so that the
// application's message filter sees them on their way.
#include "host/win/controls/ComboBox.h"

#include <algorithm>
#include <string>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

enum class CloseKind { Pick, Cancel, Quiet };

struct ComboState : ControlState {
    HWND edit;        // the edit part; null for the drop-down list kind
    HWND list;        // the drop-down list, a hidden popup while closed
    HFONT font;
    int askedHeight = 0;  // the height last given to the box, the list's room included
    bool dropped = false;
    bool settingText = false;   // the combo changes its edit part itself: no CBN_EDITCHANGE
    bool openingPress = false;  // the pen press that dropped the list: its lift keeps it open
    bool tracking = false;      // the pen went down in the list
    LRESULT selectionAtDrop = CB_ERR;
};

ComboState& StateOf(Window& w) { return ControlStateOf<ComboState>(w); }

bool IsDropDownList(const Window& w) { return (w.style & CBS_KINDMASK) == CBS_DROPDOWNLIST; }

int ClosedHeight(HWND hwnd, const ComboState& s) { return LineHeight(hwnd, s.font) + 6; }
int ButtonWidth(const Window& w) { return std::min<int>(ClientRect(w).bottom, ClientRect(w).right); }

LRESULT ToList(const ComboState& s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(s.list, message, wParam, lParam);
}

std::u16string ItemText(const ComboState& s, LRESULT index)
{
    LRESULT length = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0)
        return u"";
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The shown text: the edit part's, or the selected item's.
std::u16string ShownText(const ComboState& s)
{
    if (!s.edit)
        return ItemText(s, ToList(s, LB_GETCURSEL));
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(s.edit)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(s.edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetEditText(Window& w, const std::u16string& text)
{
    ComboState& s = StateOf(w);
    w.text = text;
    if (!s.edit)
        return;
    s.settingText = true;
    SetWindowTextW(s.edit, text.c_str());
    s.settingText = false;
    SendMessageW(s.edit, EM_SETSEL, 0, -1);
}

void Layout(HWND hwnd, Window& w)
{
    ComboState& s = StateOf(w);
    if (s.edit)
        MoveWindow(s.edit, 0, 0, ClientRect(w).right - ButtonWidth(w), ClientRect(w).bottom, TRUE);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The window keeps its closed height; the list gets the rest of the height asked for.
void FitClosedHeight(HWND hwnd, Window& w)
{
    RECT r = w.rect;
    SetWindowPos(hwnd, HWND(), 0, 0, r.right - r.left, ClosedHeight(hwnd, StateOf(w)),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Select(HWND hwnd, Window& w, LRESULT index)
{
    ComboState& s = StateOf(w);
    LRESULT result = ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index));
    SetEditText(w, result >= 0 ? ItemText(s, result) : u"");
    InvalidateRect(hwnd, nullptr, TRUE);
    return result;
}

// The list below the box, as high as its rows within the room the box was given; above the
// box when it would reach past the foot of the screen and there is more room above.
void FitList(Window& w)
{
    ComboState& s = StateOf(w);
    RECT screen = ScreenRect(w);
    int rowHeight = static_cast<int>(ToList(s, LB_GETITEMHEIGHT));
    int rows = std::max<int>(1, static_cast<int>(ToList(s, LB_GETCOUNT)));
    int room = std::max(rowHeight, s.askedHeight - (screen.bottom - screen.top));
    int height = std::min(room, rows * rowHeight) + 2;
    const int screenHeight = host::gdi::Screen().height;
    int top = screen.bottom;
    if (top + height > screenHeight && screen.top > screenHeight - screen.bottom) {
        height = std::min(height, static_cast<int>(screen.top));
        top = screen.top - height;
    } else {
        height = std::min(height, std::max(rowHeight + 2, screenHeight - top));
    }
    SetWindowPos(s.list, HWND_TOP, screen.left, top, screen.right - screen.left, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// Rows given while the list is down (the parent fills it when it hears of the drop,
// which reaches it after the list opened) resize the list.
LRESULT RefitAfter(Window& w, LRESULT result)
{
    if (StateOf(w).dropped)
        FitList(w);
    return result;
}

void DropDown(HWND hwnd, Window& w)
{
    ComboState& s = StateOf(w);
    if (s.dropped)
        return;
    PostNotify(hwnd, CBN_DROPDOWN);
    s.selectionAtDrop = ToList(s, LB_GETCURSEL);
    s.dropped = true;
    s.tracking = false;
    FitList(w);
    SetFocus(s.edit ? s.edit : hwnd);
    if (IsWindow(hwnd))
        SetCapture(hwnd);  // every pen event goes through the combo while the list is down
}

void CloseUp(HWND hwnd, Window& w, CloseKind kind)
{
    ComboState& s = StateOf(w);
    if (!s.dropped)
        return;
    s.dropped = false;
    s.tracking = false;
    s.openingPress = false;
    ShowWindow(s.list, SW_HIDE);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    LRESULT selection = ToList(s, LB_GETCURSEL);
    if (kind == CloseKind::Pick) {
        SetEditText(w, selection >= 0 ? ItemText(s, selection) : ShownText(s));
        if (selection != s.selectionAtDrop)
            PostNotify(hwnd, CBN_SELCHANGE);
        PostNotify(hwnd, CBN_SELENDOK);
    } else if (kind == CloseKind::Cancel) {
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectionAtDrop));
        PostNotify(hwnd, CBN_SELENDCANCEL);
    }
    PostNotify(hwnd, CBN_CLOSEUP);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The list row under a point of the combo's client area, or −1 when the point is not on
// an item.
LRESULT ListRowAt(HWND hwnd, const ComboState& s, POINT p)
{
    MapWindowPoints(hwnd, s.list, &p, 1);
    LRESULT hit = ToList(s, LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    return HIWORD(static_cast<std::uintptr_t>(hit)) ? -1 : static_cast<LRESULT>(LOWORD(static_cast<std::uintptr_t>(hit)));
}

bool InList(HWND hwnd, const ComboState& s, POINT p)
{
    MapWindowPoints(hwnd, s.list, &p, 1);
    Window* list = Find(s.list);
    return list && InClient(*list, p);
}

void OnPen(HWND hwnd, Window& w, UINT message, POINT p)
{
    ComboState& s = StateOf(w);
    if (!s.dropped) {
        bool onButton = IsDropDownList(w) || p.x >= ClientRect(w).right - ButtonWidth(w);
        if (message == WM_LBUTTONDOWN && onButton && IsEnabled(w)) {
            s.openingPress = true;
            DropDown(hwnd, w);
        }
        return;
    }
    LRESULT row = ListRowAt(hwnd, s, p);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!InList(hwnd, s, p)) {
            CloseUp(hwnd, w, CloseKind::Cancel);  // a tap outside closes the list and does no more
            return;
        }
        s.tracking = true;
        [[fallthrough]];
    case WM_MOUSEMOVE:
        if (s.tracking && row >= 0)
            ToList(s, LB_SETCURSEL, static_cast<WPARAM>(row));
        return;
    case WM_LBUTTONUP:
        if (s.openingPress) {
            s.openingPress = false;
            return;
        }
        if (s.tracking && row >= 0) {
            ToList(s, LB_SETCURSEL, static_cast<WPARAM>(row));
            CloseUp(hwnd, w, CloseKind::Pick);
        }
        s.tracking = false;
        return;
    default:
        return;
    }
}

void PaintCombo(HWND hwnd)
{
    ControlPaint paint(hwnd, WM_CTLCOLOREDIT);
    if (!paint.Control())
        return;
    Window& self = *paint.Control();
    HDC hdc = paint.Dc();
    ComboState& s = StateOf(self);
    const RECT& client = paint.Client();
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    FrameRect(hdc, &client, black);
    RECT button{client.right - ButtonWidth(self), 0, client.right, client.bottom};
    FillRect(hdc, &button, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(hdc, &button, black);
    // The down arrow: rows of a triangle, centred on the button.
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
    for (int row = 0; row < 4; ++row) {
        RECT line{cx - 3 + row, cy - 1 + row, cx + 4 - row, cy + row};
        FillRect(hdc, &line, black);
    }
    if (!s.edit) {
        if (s.font)
            SelectObject(hdc, s.font);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(IsEnabled(self) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        std::u16string text = ShownText(s);
        RECT area{3, 0, button.left - 2, client.bottom};
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

LRESULT OnCreate(HWND hwnd, Window& w, const CREATESTRUCTW& create)
{
    ComboState& s = StateOf(w);
    s.askedHeight = create.cy;
    s.list = CreateWindowExW(WS_EX_TOPMOST, u"LISTBOX", nullptr, WS_POPUP | WS_BORDER, 0, 0, 0, 0, hwnd, HMENU(kComboListID),
                             w.instance, nullptr);
    if (!s.list)
        return -1;
    if (!IsDropDownList(w)) {
        s.edit = CreateWindowExW(0, u"EDIT", w.text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0,
                                 0, hwnd, HMENU(kComboEditID), w.instance, nullptr);
        if (!s.edit)
            return -1;
    }
    FitClosedHeight(hwnd, Get(hwnd));
    Layout(hwnd, Get(hwnd));
    return 0;
}

LRESULT FindExact(const ComboState& s, WPARAM after, const char16_t* wanted)
{
    if (!wanted)
        return CB_ERR;
    std::u16string target = ToLower(wanted);
    auto count = static_cast<LRESULT>(ToList(s, LB_GETCOUNT));
    LRESULT start = static_cast<std::int32_t>(after) < 0 ? 0 : static_cast<LRESULT>(after) + 1;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT index = (start + i) % count;
        if (ToLower(ItemText(s, index)) == target)
            return index;
    }
    return CB_ERR;
}

}  // namespace

HWND ComboBoxOfEdit(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || !w->parent || w->id != kComboEditID)
        return HWND();
    Window& parent = Get(w->parent);
    if (!ClassNameIs(parent, u"COMBOBOX") || !parent.control)
        return HWND();
    return static_cast<ComboState&>(*parent.control).edit == hwnd ? w->parent : HWND();
}

HWND FocusedControl()
{
    HWND focus = GetFocus();
    HWND combo = ComboBoxOfEdit(focus);
    return combo ? combo : focus;
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ComboState& s = StateOf(*w);
    if (message >= EM_GETSEL && message <= EM_GETLIMITTEXT)
        return s.edit ? SendMessageW(s.edit, message, wParam, lParam) : 0;
    switch (message) {
    case WM_CREATE:
        return OnCreate(hwnd, *w, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
        if (IsWindow(s.list))
            DestroyWindow(s.list);
        return 0;
    case WM_PAINT:
        PaintCombo(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // A height given to the box is, as on the platform, the box with its list's room:
        // it is kept for the list and the box keeps its closed height.
        if (w->rect.bottom - w->rect.top != ClosedHeight(hwnd, s)) {
            s.askedHeight = w->rect.bottom - w->rect.top;
            FitClosedHeight(hwnd, *w);
            RefitAfter(Get(hwnd), 0);
        }
        Layout(hwnd, Get(hwnd));
        return 0;
    case WM_SETFONT:
        s.font = HFONT(static_cast<std::uint32_t>(wParam));
        if (s.edit)
            SendMessageW(s.edit, WM_SETFONT, wParam, lParam);
        SendMessageW(s.list, WM_SETFONT, wParam, 0);
        FitClosedHeight(hwnd, *w);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s.font.id());
    case WM_SETTEXT:
        if (s.edit) {
            SetEditText(*w, lParam ? reinterpret_cast<const char16_t*>(lParam) : u"");
            return TRUE;
        }
        return Select(hwnd, *w, FindExact(s, static_cast<WPARAM>(-1), reinterpret_cast<const char16_t*>(lParam))) >= 0
                   ? TRUE
                   : CB_ERR;
    case WM_GETTEXT: {
        std::u16string text = ShownText(s);
        auto* out = reinterpret_cast<char16_t*>(lParam);
        if (!out || wParam == 0)
            return 0;
        std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
        std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ShownText(s).size());
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        return s.edit ? SendMessageW(s.edit, message, wParam, lParam) : 0;
    case WM_COMMAND:
        if (s.edit && HWND(static_cast<std::uint32_t>(lParam)) == s.edit && HIWORD(wParam) == EN_CHANGE) {
            w->text = ShownText(s);
            if (!s.settingText)
                PostNotify(hwnd, CBN_EDITCHANGE);
        }
        return 0;
    case WM_SETFOCUS:
        if (s.edit)
            SetFocus(s.edit);
        return 0;
    case WM_GETDLGCODE:
        // While the list is down Escape is the box's, not its dialog's Cancel.
        return s.dropped && wParam == VK_ESCAPE ? DLGC_WANTALLKEYS : 0;
    case WM_KEYDOWN:
        // Escape closes a dropped list without a choice, as the platform's box does.
        if (s.dropped && wParam == VK_ESCAPE) {
            CloseUp(hwnd, *w, CloseKind::Cancel);
            return 0;
        }
        [[fallthrough]];
    case WM_CHAR:
        // Keys sent to the box are typed into its edit part, as the platform's box does.
        if (s.edit)
            return SendMessageW(s.edit, message, wParam, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, wParam ? TRUE : FALSE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        OnPen(hwnd, *w, message, PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        if (s.dropped && HWND(static_cast<std::uint32_t>(lParam)) != hwnd)
            CloseUp(hwnd, *w, CloseKind::Cancel);
        return 0;
    case CB_ADDSTRING:
        return RefitAfter(*w, ToList(s, LB_ADDSTRING, wParam, lParam));
    case CB_INSERTSTRING:
        return RefitAfter(*w, ToList(s, LB_INSERTSTRING, wParam, lParam));
    case CB_DELETESTRING:
        return RefitAfter(*w, ToList(s, LB_DELETESTRING, wParam, lParam));
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT);
        SetEditText(*w, u"");
        InvalidateRect(hwnd, nullptr, TRUE);
        return RefitAfter(*w, 0);
    case CB_GETCOUNT:
        return ToList(s, LB_GETCOUNT);
    case CB_GETCURSEL:
        return ToList(s, LB_GETCURSEL);
    case CB_SETCURSEL:
        return Select(hwnd, *w, static_cast<std::int32_t>(wParam));
    case CB_GETLBTEXT:
        return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return FindExact(s, wParam, reinterpret_cast<const char16_t*>(lParam));
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd, *w);
        else
            CloseUp(hwnd, *w, CloseKind::Quiet);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s.dropped ? TRUE : FALSE;
    case CB_LIMITTEXT:
        return s.edit ? SendMessageW(s.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL:
        return s.edit ? SendMessageW(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s.edit)
            return CB_ERR;
        SendMessageW(s.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))));
        return TRUE;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
