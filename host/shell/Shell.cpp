#include "host/shell/Shell.h"

#include "host/gdi/Surface.h"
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
