// The display extent: what the desktop leaves below the shell's band and above a shown
// input panel.
#include "PAL/drawing/DrawingPrimitives.h"

#include "host/shell/Shell.h"
#include "host/win/WinUser.h"

int WinGetDisplayExtent(i16* width, i16* height)
{
    SIPINFO panel;
    panel.cbSize = sizeof panel;
    const BOOL queried = SipGetInfo(&panel);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    int h = desktop.bottom - desktop.top - kShellBandHeight;
    if (queried && (panel.fdwFlags & SIPF_ON))
        h -= panel.rcSipRect.bottom - panel.rcSipRect.top;
    if (width)
        *width = static_cast<i16>(desktop.right - desktop.left);
    if (height)
        *height = static_cast<i16>(h);
    return queried;
}
