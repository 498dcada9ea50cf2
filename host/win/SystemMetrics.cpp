// The sizes of the screen and of the window parts that the controls draw.
#include <algorithm>

#include "host/gdi/Surface.h"
#include "host/win/HotKeyTesting.h"
#include "host/win/WorkArea.h"
#include "host/win/WinUser.h"

// Answers size queries for the screen, window parts and work area, and places windows within that
// area. The screen size is read afresh on each call, while the work area and battery timeout are
// file-level values that their setters replace. An unknown metric gives 0 and an unknown parameter
// action gives FALSE.
int GetSystemMetrics(int index)
{
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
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
// Empty: the whole screen.
RECT g_workArea{0, 0, 0, 0};

}  // namespace

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT)
{
    if (!pvParam)
        return FALSE;
    switch (action) {
    case SPI_GETBATTERYIDLETIMEOUT: *static_cast<DWORD*>(pvParam) = g_batteryIdleTimeout; return TRUE;
    case SPI_GETWORKAREA: *static_cast<RECT*>(pvParam) = host::win::WorkArea(); return TRUE;
    default: return FALSE;
    }
}

RECT host::win::WorkArea()
{
    // Only the height decides whether an area was set, so storing an empty RECT brings back the
    // whole screen.
    if (g_workArea.bottom > g_workArea.top)
        return g_workArea;
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    return RECT{0, 0, screen.width, screen.height};
}

void host::win::SetWorkArea(const RECT& area) { g_workArea = area; }

POINT host::win::CentredInWorkArea(int width, int height)
{
    const RECT area = WorkArea();
    // In an area from 0 to 240, a width of 100 gives (240 - 100) / 2 = 70; a width of 300 gives
    // -30, which the max raises to the left edge.
    return POINT{std::max<LONG>(area.left, area.left + (area.right - area.left - width) / 2),
                 std::max<LONG>(area.top, area.top + (area.bottom - area.top - height) / 2)};
}

void host::win::SetBatteryIdleTimeout(DWORD seconds) { g_batteryIdleTimeout = seconds; }
