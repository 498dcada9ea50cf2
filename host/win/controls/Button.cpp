// The button control: push buttons, default push buttons and check boxes. A click
// reaches the parent as a posted WM_COMMAND with BN_CLICKED, so that the application's
// message filter sees it on its way.
#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/WindowTable.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

// Runs one button window from its messages. ButtonProc finds the window by handle, fetches the
// state kept beside it and acts on the message. A pen press sets the pressed flag, and a lift
// inside the button goes on to Click, as do a key release and BM_CLICK. Click updates the check
// value and notifies the parent. Handlers that change the look invalidate the window rather than
// draw, and PaintButton later draws it from the style, text and state.
struct ButtonState : ControlState {
    HFONT font;
    WPARAM check = BST_UNCHECKED;
    bool pressed = false;
};

// The state is made on the first call and cast without a check, so this must be given button
// windows alone.
ButtonState& StateOf(Window& w) { return ControlStateOf<ButtonState>(w); }

DWORD Kind(const Window& w) { return w.style & BS_TYPEMASK; }

// Radio buttons count here too: they share the check box drawing and are kept out of the push
// button dialog codes.
bool IsCheckBox(const Window& w)
{
    DWORD k = Kind(w);
    return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE ||
           k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

// The auto kinds change their own check value; for the others it stays until BM_SETCHECK.
// BS_AUTO3STATE steps 0, 1, 2 and back to 0. The value changes before the post, so a parent that
// asks with BM_GETCHECK while handling the command gets the new one.
void Click(HWND hwnd, Window& w)
{
    ButtonState& s = StateOf(w);
    DWORD k = Kind(w);
    if (k == BS_AUTOCHECKBOX)
        s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (k == BS_AUTO3STATE)
        s.check = (s.check + 1) % 3;
    else if (k == BS_AUTORADIOBUTTON)
        s.check = BST_CHECKED;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (w.parent)
        PostMessageW(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), BN_CLICKED),
                     static_cast<LPARAM>(hwnd.id()));
}

void PaintButton(HWND hwnd, Window& w)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    ButtonState& s = StateOf(w);
    RECT client = ClientRect(w);
    if (s.font)
        SelectObject(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    if (IsCheckBox(w)) {
        FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
        DrawCheckBox(hdc, 0, (client.bottom - kCheckBoxSize) / 2, s.check);
        RECT text{kCheckBoxSize + 4, 0, client.right, client.bottom};
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
        // A disabled button is drawn greyed, so that it does not look as if it would act.
        bool enabled = IsEnabled(w);
        HBRUSH edge = enabled ? HBRUSH(GetStockObject(BLACK_BRUSH)) : GetSysColorBrush(COLOR_GRAYTEXT);
        FillRect(hdc, &client, s.pressed ? HBRUSH(GetStockObject(BLACK_BRUSH)) : GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(hdc, &client, edge);
        if (Kind(w) == BS_DEFPUSHBUTTON) {
            // The default button gets a second frame one pixel inside the first: a 60 by 20 client
            // gives 1, 1, 59, 19.
            RECT inner{1, 1, client.right - 1, client.bottom - 1};
            FrameRect(hdc, &inner, edge);
        }
        SetTextColor(hdc, s.pressed ? RGB(255, 255, 255) : GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextW(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &client,
                  DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    EndPaint(hwnd, &ps);
}

// The right and bottom edges are outside: with a width of 60, x = 59 counts and x = 60 does not.
bool Inside(const Window& w, LPARAM lParam)
{
    RECT r = ClientRect(w);
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ButtonState& s = StateOf(*w);
    switch (message) {
    case WM_PAINT:
        PaintButton(hwnd, *w);
        return 0;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased; PaintButton fills the whole client area
        // itself.
        return 1;
    case WM_GETDLGCODE:
        if (IsCheckBox(*w))
            return DLGC_BUTTON | (Kind(*w) == BS_RADIOBUTTON || Kind(*w) == BS_AUTORADIOBUTTON ? DLGC_RADIOBUTTON : 0);
        return DLGC_BUTTON | (Kind(*w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        // Moving the focus sends messages whose handlers may destroy this button, and `s` with it,
        // so the handle is tested before the state is touched.
        if (IsWindow(hwnd)) {
            s.pressed = true;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_ENABLE:
    case WM_SHOWWINDOW:
        // A press cut short by the button going away is over: it is not drawn pressed later.
        if (wParam == FALSE && s.pressed) {
            s.pressed = false;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP: {
        // The flag is read before it is cleared, so a lift with no press before it never clicks.
        bool wasPressed = s.pressed;
        s.pressed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (wasPressed && Inside(*w, lParam))
            Click(hwnd, *w);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_SPACE || wParam == VK_RETURN)
            Click(hwnd, *w);
        return 0;
    case BM_CLICK:
        Click(hwnd, *w);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(s.check);
    case BM_SETCHECK:
        s.check = wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_GETSTATE:
        // The check value fills the low bits and 0x4 marks a press: checked and pressed gives 1 |
        // 4 = 5.
        return static_cast<LRESULT>(s.check | (s.pressed ? 0x4 : 0));
    case BM_SETSTATE:
        // This is the flag WM_LBUTTONUP tests, so a lift inside the button after it is set here
        // also clicks.
        s.pressed = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        s.font = HFONT(static_cast<std::uint32_t>(wParam));
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s.font.id());
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
