// The sizes of the screen and of the window parts that the controls draw.
#include "host/gdi/Surface.h"
#include "host/win/HotKeyTesting.h"
#include "host/win/WinUser.h"

int GetSystemMetrics(int index)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    switch (index) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 13;
    case SM_CYCAPTION: return 26;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    default: return 0;
    }
}

namespace {

// The device's default: three minutes on battery before it sleeps.
DWORD g_batteryIdleTimeout = 180;

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT)
{
    if (action != SPI_GETBATTERYIDLETIMEOUT || !pvParam)
        return FALSE;
    *static_cast<DWORD*>(pvParam) = g_batteryIdleTimeout;
    return TRUE;
}

void host::win::SetBatteryIdleTimeout(DWORD seconds) { g_batteryIdleTimeout = seconds; }
