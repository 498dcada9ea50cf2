// The display extent: what the desktop leaves below the shell's band and above a shown
// input panel.
#include "PAL/drawing/DrawingPrimitives.h"

#include "host/gdi/WinGdi.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"

int WinGetDisplayExtent(i16* width, i16* height)
{
    SIPINFO panel;
    panel.cbSize = sizeof panel;
    const BOOL queried = SipGetInfo(&panel);
    // The desktop window covers the screen: its device context tells the size.
    HWND desktop = GetDesktopWindow();
    HDC dc = GetWindowDC(desktop);
    const int desktopWidth = dc ? GetDeviceCaps(dc, HORZRES) : 0;
    const int desktopHeight = dc ? GetDeviceCaps(dc, VERTRES) : 0;
    if (dc)
        ReleaseDC(desktop, dc);
    int h = desktopHeight - kShellBandHeight;
    if (queried && (panel.fdwFlags & SIPF_ON))
        h -= panel.rcSipRect.bottom - panel.rcSipRect.top;
    if (width)
        *width = static_cast<i16>(desktopWidth);
    if (height)
        *height = static_cast<i16>(h);
    return queried;
}
