// The tap-and-hold recogniser, watching the pen.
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

namespace {

DWORD (*g_gestureHook)(const SHRGINFO&) = nullptr;

constexpr UINT kFirstPenMessage = WM_MOUSEMOVE;
constexpr UINT kLastPenMessage = 0x0209;

bool PenIsDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

bool Strayed(const POINT& at, const POINT& from)
{
    return std::abs(at.x - from.x) > kHoldSlop || std::abs(at.y - from.y) > kHoldSlop;
}

// Lets every message but the pen's through while the hold lasts, so that timers and
// posted work are not starved and a fake clock can move on. False once the quit came: it is
// posted again, so that the loop outside ends as well and empties the queue.
bool DispatchAllButPen()
{
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, kFirstPenMessage - 1, PM_REMOVE) ||
           PeekMessageW(&msg, HWND(), kLastPenMessage + 1, 0xFFFFFFFF, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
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
        if (!DispatchAllButPen())
            break;
        WaitMessage();
    }
    KillTimer(HWND(), timer);
    return held;
}

}  // namespace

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

void SetGestureHookForTesting(DWORD (*hook)(const SHRGINFO& info)) { g_gestureHook = hook; }

}  // namespace host::shell
