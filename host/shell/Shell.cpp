// The shell calls over the window manager: dialogs sized to the screen, the input panel
// that tests show, and the tap-and-hold recogniser watching the pen.
#include "host/shell/Shell.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/Clock.h"
#include "host/win/RegisterClassOnce.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg))
        return FALSE;
    if (info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) {
        const host::gdi::Surface& screen = host::gdi::Screen();
        MoveWindow(info->hDlg, 0, kShellBandHeight, screen.width, screen.height - kShellBandHeight, TRUE);
    }
    return TRUE;
}

namespace {

bool g_panelShown = false;
RECT g_panelRect;
DWORD (*g_gestureHook)(const SHRGINFO&) = nullptr;

constexpr UINT kFirstPenMessage = WM_MOUSEMOVE;
constexpr UINT kLastPenMessage = 0x0209;

bool PenIsDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

bool Strayed(const POINT& at, const POINT& from)
{
    return std::abs(at.x - from.x) > kHoldSlop || std::abs(at.y - from.y) > kHoldSlop;
}

// Lets every message but the pen's through while the hold lasts, so that timers and
// posted work are not starved and a fake clock can move on.
void DispatchAllButPen()
{
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, kFirstPenMessage - 1, PM_REMOVE) ||
           PeekMessageW(&msg, HWND(), kLastPenMessage + 1, 0xFFFFFFFF, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool WaitForHold(const SHRGINFO& info)
{
    const DWORD holdTime = (info.dwFlags & SHRG_LONGDELAY) ? kLongHoldTimeMs : kHoldTimeMs;
    POINT down = info.ptDown;
    ClientToScreen(info.hwndClient, &down);
    const std::uint32_t start = host::sys::TickCount();
    // The timer wakes the wait when the hold time is up.
    const UINT_PTR timer = SetTimer(HWND(), 0, holdTime, nullptr);
    bool held = false;
    while (PenIsDown()) {
        MSG msg;
        if (PeekMessageW(&msg, HWND(), kFirstPenMessage, kLastPenMessage, PM_NOREMOVE)) {
            if (msg.message != WM_MOUSEMOVE || Strayed(msg.pt, down))
                break;
            PeekMessageW(&msg, HWND(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
            continue;
        }
        if (host::sys::TickCount() - start >= holdTime) {
            held = true;
            break;
        }
        DispatchAllButPen();
        WaitMessage();
    }
    KillTimer(HWND(), timer);
    return held;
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

namespace {

HWND g_panelWindow;

// The panel draws as rows of keys; it takes the pen so that taps on it reach nothing below.
LRESULT InputPanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    constexpr int kRows = 5, kKeys = 12;
    const int keyWidth = client.right / kKeys, keyHeight = client.bottom / kRows;
    for (int row = 0; row < kRows; ++row)
        for (int key = 0; key < kKeys; ++key) {
            RECT r{key * keyWidth + 1, row * keyHeight + 1, (key + 1) * keyWidth - 1, (row + 1) * keyHeight - 1};
            FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
        }
    EndPaint(hwnd, &ps);
    return 0;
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
    g_panelWindow = CreateWindowExW(WS_EX_TOPMOST, kInputPanelClass, u"", WS_POPUP, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, HWND(), HMENU(), HINSTANCE(), nullptr);
    return g_panelWindow;
}

BOOL TellOfPanelChange(HWND hwnd, LPARAM)
{
    if (hwnd != g_panelWindow)
        SendMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    return TRUE;
}

}  // namespace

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
    if (show) {
        const host::gdi::Surface& screen = host::gdi::Screen();
        g_panelRect = RECT{0, screen.height - kInputPanelHeight, screen.width, screen.height};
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
    EnumWindows(TellOfPanelChange, 0);
    return TRUE;
}

DWORD SHRecognizeGesture(SHRGINFO* info)
{
    if (!info || info->cbSize != sizeof(SHRGINFO))
        return 0;
    if (g_gestureHook)
        return g_gestureHook(*info);
    if (!WaitForHold(*info))
        return 0;
    if (!(info->dwFlags & SHRG_RETURNCMD)) {
        HWND target = (info->dwFlags & SHRG_NOTIFYPARENT) ? GetParent(info->hwndClient) : info->hwndClient;
        POINT at = info->ptDown;
        ClientToScreen(info->hwndClient, &at);
        const LPARAM where = static_cast<LPARAM>((at.x & 0xFFFF) | (static_cast<DWORD>(at.y & 0xFFFF) << 16));
        SendMessageW(target, WM_CONTEXTMENU, static_cast<WPARAM>(info->hwndClient.id()), where);
    }
    return GN_CONTEXTMENU;
}

namespace host::shell {

void SetInputPanelForTesting(bool shown, RECT panel)
{
    g_panelShown = shown;
    g_panelRect = shown ? panel : RECT{0, 0, 0, 0};
    if (!shown && IsPanelWindow(g_panelWindow))
        ShowWindow(g_panelWindow, SW_HIDE);
}

HWND InputPanelWindow() { return IsPanelWindow(g_panelWindow) ? g_panelWindow : HWND(); }

void SetGestureHookForTesting(DWORD (*hook)(const SHRGINFO& info)) { g_gestureHook = hook; }

}  // namespace host::shell
