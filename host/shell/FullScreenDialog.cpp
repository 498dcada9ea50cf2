// Dialogs sized by the shell: to the screen below the title band at the start, and to the
// part of it the input panel leaves while the panel is up. What lay below the panel's edge
// moves up with the dialog's bottom (its buttons, its menu bar), and what reached down there
// is cut at it; lowering the panel gives every moved control its place back.
#include <algorithm>
#include <map>
#include <vector>

#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/shell/TitleBand.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace {

struct Placed {
    HWND control;
    RECT rect;  // in the dialog's client coordinates, as it was before the panel came up
};

// A control at most this high is a row along the bottom (buttons, a bar): it moves up whole.
constexpr int kBottomRowHeight = 40;

// By dialog: the controls moved or cut while the panel is up.
std::map<std::uint32_t, std::vector<Placed>>& Moved()
{
    static std::map<std::uint32_t, std::vector<Placed>> moved;
    return moved;
}

RECT ChildRect(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Place(HWND child, const RECT& r) { MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE); }

void Restore(HWND dialog)
{
    auto found = Moved().find(dialog.id());
    if (found == Moved().end())
        return;
    for (const Placed& placed : found->second)
        if (IsWindow(placed.control) && GetParent(placed.control) == dialog)
            Place(placed.control, placed.rect);
    Moved().erase(found);
}

// The controls were laid out for the screen's whole height: what lies below `bottom` rises
// by the panel's height.
void RaiseAbove(HWND dialog, int bottom, int rise)
{
    std::vector<Placed>& moved = Moved()[dialog.id()];
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        const RECT r = ChildRect(dialog, child);
        if (r.bottom <= bottom)
            continue;
        moved.push_back(Placed{child, r});
        RECT placed = r;
        if (r.bottom - r.top <= kBottomRowHeight) {
            placed.top = std::max<LONG>(0, r.top - rise);
            placed.bottom = placed.top + (r.bottom - r.top);
        } else {
            placed.bottom = std::max<LONG>(r.top, bottom);
        }
        Place(child, placed);
    }
}

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info)
{
    if (!info || !(info->dwMask & SHIDIM_FLAGS) || !IsWindow(info->hDlg))
        return FALSE;
    if (info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) {
        const host::gdi::Surface& screen = host::gdi::Screen();
        Moved().erase(info->hDlg.id());
        MoveWindow(info->hDlg, 0, kShellBandHeight, screen.width, screen.height - kShellBandHeight, TRUE);
    }
    host::shell::ShowTitleBandFor(info->hDlg, (info->dwFlags & SHIDIF_DONEBUTTON) != 0);
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* info)
{
    if (!IsWindow(hwnd) || (info && info->cbSize != sizeof(SHACTIVATEINFO)))
        return FALSE;
    if (wParam != SPI_SETSIPINFO)
        return TRUE;
    SIPINFO panel;
    panel.cbSize = sizeof panel;
    if (!SipGetInfo(&panel))
        return FALSE;
    const RECT& visible = panel.rcVisibleDesktop;
    Restore(hwnd);
    if (panel.fdwFlags & SIPF_ON) {
        POINT edge{0, visible.bottom};
        ScreenToClient(hwnd, &edge);
        RaiseAbove(hwnd, edge.y, host::gdi::Screen().height - visible.bottom);
    }
    MoveWindow(hwnd, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top, TRUE);
    return TRUE;
}
