// The title band: one window across the top of the screen, above every other, repainted
// whenever the active window or a top-level window's text changes.
#include "host/shell/TitleBand.h"

#include <set>
#include <string>
#include <string_view>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/shell/Shell.h"
#include "host/shell/ShellFont.h"
#include "host/win/RegisterClassOnce.h"
#include "host/win/ShellNotify.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace host::shell {
namespace {

constexpr COLORREF kBandColor = RGB(0, 51, 153);
constexpr int kButtonWidth = 30;
constexpr int kButtonMargin = 3;

HWND g_band;
// Holds window ids rather than handles. ButtonFor looks the active window up here on each paint,
// press and query.
std::set<std::uint32_t> g_doneDialogs;  // the windows SHInitDialog gave the done button
// True from a pen-down on a live button until the pen lifts, even while the pen slides off it;
// Paint then draws the button inverted.
bool g_pressed = false;

enum class BandButton { None, Ok, Close };

// The class name is compared too, so that a stale handle that came to name another window would
// not pass for the band.
bool IsBand(HWND hwnd)
{
    char16_t name[32] = {};
    return IsWindow(hwnd) && GetClassNameW(hwnd, name, 32) && std::u16string_view(name) == kTitleBandClass;
}

// What the band's button does for the active window: ok for a dialog with the done button;
// a cross for a window with a Cancel button to answer it; nothing for one that must be
// answered by its own buttons (an alert).
BandButton ButtonFor(HWND active)
{
    if (!active)
        return BandButton::None;
    // Asked before the Cancel button, so a dialog with both shows ok, not the cross.
    if (g_doneDialogs.count(active.id()))
        return BandButton::Ok;
    HWND cancel = GetDlgItem(active, IDCANCEL);
    return cancel && IsWindowVisible(cancel) ? BandButton::Close : BandButton::None;
}

// Works in the coordinates of the rectangle it is given: client ones for painting and hit tests,
// screen ones for TitleBandButton. A band of 0, 0, 240, 26 gives 207, 3, 237, 23.
RECT ButtonRect(const RECT& band)
{
    return RECT{band.right - kButtonWidth - kButtonMargin, band.top + kButtonMargin, band.right - kButtonMargin,
                band.bottom - kButtonMargin};
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH fill = CreateSolidBrush(kBandColor);
    FillRect(hdc, &client, fill);
    DeleteObject(fill);
    HWND active = GetActiveWindow();
    // The font is shared through ShellFont's map, so it is only deselected at the end and not
    // deleted as the brush is.
    HGDIOBJ oldFont = SelectObject(hdc, host::shell::ShellFont(-12, 700));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    const BandButton button = ButtonFor(active);
    const RECT buttonRect = ButtonRect(client);
    if (active) {
        char16_t title[128] = {};
        const int length = GetWindowTextW(active, title, 128);
        // The title stops 4 pixels short of the button, or of the band's edge when there is none:
        // at 203 or 236 on a band 240 wide.
        RECT text{6, 0, button == BandButton::None ? client.right - 4 : buttonRect.left - 4, client.bottom};
        DrawTextW(hdc, title, length, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (button != BandButton::None) {
        HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
        if (g_pressed)
            FillRect(hdc, &buttonRect, white);
        else
            FrameRect(hdc, &buttonRect, white);
        SetTextColor(hdc, g_pressed ? kBandColor : RGB(255, 255, 255));
        const char16_t* label = button == BandButton::Ok ? u"ok" : u"\u00D7";
        RECT text = buttonRect;
        DrawTextW(hdc, label, -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

// The right and bottom edges are outside: on a band 240 by 26, x from 207 to 236 and y from 3 to
// 22 hit.
bool InButton(HWND hwnd, LPARAM where)
{
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT r = ButtonRect(client);
    const int x = GET_X_LPARAM(where), y = GET_Y_LPARAM(where);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Asks again which button applies, since the active window may have changed while the pen was
// down. The messages are posted, so the band's own handler returns before the dialog acts on them.
void Press(HWND active)
{
    switch (ButtonFor(active)) {
    case BandButton::Ok:
        PostMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        break;
    case BandButton::Close:
        PostMessageW(active, WM_CLOSE, 0, 0);
        break;
    case BandButton::None:
        break;
    }
}

LRESULT BandProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        g_pressed = InButton(hwnd, lParam) && ButtonFor(GetActiveWindow()) != BandButton::None;
        // With the capture, the pen's release reaches the band even when it lifts elsewhere, and
        // g_pressed cannot stay set for want of it.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        // Read before the flag is cleared; only a press that both began and ended on the button
        // counts.
        const bool pressed = g_pressed && InButton(hwnd, lParam);
        g_pressed = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        if (pressed)
            Press(GetActiveWindow());
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

// Painted at once, so that no paint of the band waits behind a loop that only peeks.
void RepaintTitleBand()
{
    if (!IsBand(g_band))
        return;
    InvalidateRect(g_band, nullptr, FALSE);
    UpdateWindow(g_band);
}

void ShowTitleBandFor(HWND dialog, bool doneButton)
{
    if (doneButton)
        g_doneDialogs.insert(dialog.id());
    else
        g_doneDialogs.erase(dialog.id());
    if (!IsBand(g_band)) {
        // The band is being made for the first time or anew after its window went, so earlier
        // marks are dropped. That also drops the one just inserted above, hence the second insert.
        g_doneDialogs.clear();
        if (doneButton)
            g_doneDialogs.insert(dialog.id());
        RegisterClassOnce(kTitleBandClass, BandProc);
        // The band must not become the active window, because it draws the title and button of
        // whichever window is active; showing it below avoids activation for the same reason.
        g_band = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTitleBandClass, u"", WS_POPUP, 0, 0,
                                 host::gdi::Screen().width, kShellBandHeight, HWND(), HMENU(), HINSTANCE(), nullptr);
        host::win::SetShellNotify(OnWindowsChanged);
    }
    if (g_band) {
        ShowWindow(g_band, SW_SHOWNOACTIVATE);
        RepaintTitleBand();
    }
}

HWND TitleBandWindow() { return IsBand(g_band) ? g_band : HWND(); }

RECT TitleBandButton()
{
    if (!IsBand(g_band) || ButtonFor(GetActiveWindow()) == BandButton::None)
        return RECT{0, 0, 0, 0};
    RECT band;
    GetWindowRect(g_band, &band);
    return ButtonRect(band);
}

const char* TitleBandButtonName()
{
    // A hidden band reads as "none" whatever the active window would get.
    if (!IsBand(g_band) || !IsWindowVisible(g_band))
        return "none";
    switch (ButtonFor(GetActiveWindow())) {
    case BandButton::Ok: return "ok";
    case BandButton::Close: return "cross";
    case BandButton::None: break;
    }
    return "none";
}

}  // namespace host::shell
