// The scroll-bar calls, over the messages of the scroll-bar control.
#include "host/win/WinUser.h"

// Forwards scroll data to a scroll-bar control as SBM_ messages; a bar other than SB_CTL or a null
// info sends nothing and gives 0 or FALSE.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (bar != SB_CTL || !info)
        return 0;
    return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (bar != SB_CTL || !info)
        return FALSE;
    return SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}
