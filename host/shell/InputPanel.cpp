// The input panel: its state, the window that shows it across the screen above the menu bar's
// place at the foot, and its keys, which type into the focus as the physical keyboard's keys do.
#include <algorithm>
#include <string_view>

#include "host/display/Display.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/shell/InputPanelKeys.h"
#include "host/shell/Shell.h"
#include "host/shell/ShellFont.h"
#include "host/win/RegisterClassOnce.h"
#include "host/win/ShellNotify.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"
#include "host/win/WorkArea.h"
#include "host/win/controls/CommandBar.h"

namespace {

bool g_panelShown = false;
RECT g_panelRect;
HWND g_panelWindow;
bool g_shift = false;       // the shift key was tapped: the next letter is a capital
int g_pressedKey = -1;      // the key under the pen, drawn pressed

const std::vector<host::shell::PanelKey>& Keys()
{
    static std::vector<host::shell::PanelKey> keys;
    static int laidOutFor = -1;
    const int width = host::gdi::Screen().width;
    if (laidOutFor != width) {
        keys = host::shell::LayOutPanelKeys(width);
        laidOutFor = width;
    }
    return keys;
}

bool IsLetter(const host::shell::PanelKey& key) { return key.virtualKey >= 'A' && key.virtualKey <= 'Z'; }

void PushKey(host::display::InputKind kind, int virtualKey)
{
    host::display::InputEvent event;
    event.kind = kind;
    event.key = virtualKey;
    host::display::PushInput(event);
}

// The key goes in as a press and release, with shift held around it where it needs shift.
void Type(const host::shell::PanelKey& key)
{
    if (!key.virtualKey) {
        g_shift = !g_shift;
        return;
    }
    const bool shift = key.shifted || (g_shift && IsLetter(key));
    if (shift)
        PushKey(host::display::InputKind::KeyDown, VK_SHIFT);
    PushKey(host::display::InputKind::KeyDown, key.virtualKey);
    PushKey(host::display::InputKind::KeyUp, key.virtualKey);
    if (shift)
        PushKey(host::display::InputKind::KeyUp, VK_SHIFT);
    if (IsLetter(key))
        g_shift = false;
}

void PaintKeys(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ oldFont = SelectObject(hdc, host::shell::ShellFont(-11, 400));
    SetBkMode(hdc, TRANSPARENT);
    const std::vector<host::shell::PanelKey>& keys = Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const host::shell::PanelKey& key = keys[i];
        const bool lit = static_cast<int>(i) == g_pressedKey || (!key.virtualKey && g_shift);
        RECT face{key.rect.left + 1, key.rect.top + 1, key.rect.right - 1, key.rect.bottom - 1};
        FillRect(hdc, &face, HBRUSH(GetStockObject(lit ? BLACK_BRUSH : WHITE_BRUSH)));
        SetTextColor(hdc, lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
        std::u16string label = key.label;
        if (g_shift && IsLetter(key))
            label[0] = static_cast<char16_t>(key.virtualKey);
        DrawTextW(hdc, label.c_str(), static_cast<int>(label.size()), &face,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

int KeyIndexAt(LPARAM where)
{
    const host::shell::PanelKey* key = host::shell::PanelKeyAt(Keys(), POINT{GET_X_LPARAM(where), GET_Y_LPARAM(where)});
    return key ? static_cast<int>(key - Keys().data()) : -1;
}

// The panel never takes the activation: the pen on a key types into the focus of the
// window that has it.
LRESULT InputPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintKeys(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        g_pressedKey = KeyIndexAt(lParam);
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        const int pressed = g_pressedKey;
        g_pressedKey = -1;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (pressed >= 0 && pressed == KeyIndexAt(lParam))
            Type(Keys()[static_cast<std::size_t>(pressed)]);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The handle kept is checked by class: after the window manager is reset, its number may
// name another window.
bool IsPanelWindow(HWND hwnd)
{
    char16_t name[16] = {};
    return IsWindow(hwnd) && GetClassNameW(hwnd, name, 16) && std::u16string_view(name) == kInputPanelClass;
}

HWND PanelWindow()
{
    if (IsPanelWindow(g_panelWindow))
        return g_panelWindow;
    RegisterClassOnce(kInputPanelClass, InputPanelProc);
    const RECT& r = g_panelRect;
    g_panelWindow = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kInputPanelClass, u"", WS_POPUP, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, HWND(), HMENU(), HINSTANCE(), nullptr);
    return g_panelWindow;
}

// Boxes opened while the panel is up are centred in the rows between the band and the panel.
void KeepBoxesAbovePanel()
{
    const RECT above{0, kShellBandHeight, g_panelRect.right, g_panelRect.top};
    host::win::SetWorkArea(g_panelShown ? above : RECT{0, 0, 0, 0});
}

BOOL TellOfPanelChange(HWND hwnd, LPARAM)
{
    if (hwnd != g_panelWindow)
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    return TRUE;
}

}  // namespace

BOOL SipGetInfo(SIPINFO* info)
{
    if (!info || info->cbSize != sizeof(SIPINFO))
        return FALSE;
    const host::gdi::Surface& screen = host::gdi::Screen();
    info->fdwFlags = g_panelShown ? SIPF_ON | SIPF_DOCKED : SIPF_OFF;
    info->rcSipRect = g_panelRect;
    info->rcVisibleDesktop = RECT{0, kShellBandHeight, screen.width, screen.height};
    if (g_panelShown)
        info->rcVisibleDesktop.bottom = std::max<LONG>(kShellBandHeight, g_panelRect.top);
    info->dwImDataSize = 0;
    info->pvImData = nullptr;
    return TRUE;
}

BOOL SHSipPreference(HWND hwnd, SIPSTATE state)
{
    if (!IsWindow(hwnd) || state > SIP_INPUTDIALOG)
        return FALSE;
    if (state == SIP_UNCHANGED)
        return TRUE;
    const bool show = state == SIP_UP || state == SIP_INPUTDIALOG;
    if (show == g_panelShown)
        return TRUE;
    g_panelShown = show;
    g_shift = false;
    if (show) {
        // Boxes that open while the panel is up are fitted above it as they become active.
        host::win::SetShellNotify(host::shell::OnWindowsChanged);
        g_panelRect = host::shell::InputPanelRect();
        if (HWND panel = PanelWindow()) {
            SetWindowPos(panel, HWND_TOPMOST, g_panelRect.left, g_panelRect.top, g_panelRect.right - g_panelRect.left,
                         kInputPanelHeight, SWP_NOACTIVATE);
            ShowWindow(panel, SW_SHOWNOACTIVATE);
        }
    } else {
        g_panelRect = RECT{0, 0, 0, 0};
        if (IsPanelWindow(g_panelWindow))
            ShowWindow(g_panelWindow, SW_HIDE);
    }
    KeepBoxesAbovePanel();
    host::shell::RepaintInputPanelButtons();
    EnumWindows(TellOfPanelChange, 0);
    host::shell::FitBoxesToPanel(show ? static_cast<int>(g_panelRect.top) : -1);
    return TRUE;
}

namespace host::shell {

RECT InputPanelRect()
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    const LONG bottom = screen.height - kCommandBarHeight;
    return RECT{0, bottom - kInputPanelHeight, screen.width, bottom};
}

void SetInputPanelForTesting(bool shown, RECT panel)
{
    g_panelShown = shown;
    g_panelRect = shown ? panel : RECT{0, 0, 0, 0};
    KeepBoxesAbovePanel();
    if (!shown && IsPanelWindow(g_panelWindow))
        ShowWindow(g_panelWindow, SW_HIDE);
}

HWND InputPanelWindow() { return IsPanelWindow(g_panelWindow) ? g_panelWindow : HWND(); }

bool IsInputPanelUp() { return g_panelShown; }

}  // namespace host::shell
