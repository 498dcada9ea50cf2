// Dialogs sized by the shell: to the screen below the title band. While the input panel is
// up, what the panel would cover moves above it (its buttons and other rows along the bottom)
// or is cut at it (taller controls, above the rows that moved); the menu bar below the panel
// stays at the foot. Lowering the panel gives every moved control its place back. A box of its
// own size that the panel reaches over is fitted the same way, and so is one that opens over it.
#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/shell/TitleBand.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"
#include "host/win/controls/CommandBar.h"

namespace {

struct Placed {
    HWND control;
    RECT rect;  // in the dialog's client coordinates, as it was before the panel came up
    bool hidden = false;  // hidden while the panel is up: no row of it was left
};

// A control at most this high is a row along the bottom (buttons, a bar): it moves up whole.
constexpr int kBottomRowHeight = 40;
// What a cut control leaves between itself and the rows risen below it.
constexpr int kRowGap = 2;

// By dialog: the controls moved or cut while the panel is up.
std::map<std::uint32_t, std::vector<Placed>>& Moved()
{
    static std::map<std::uint32_t, std::vector<Placed>> moved;
    return moved;
}

bool IsMenuBar(HWND hwnd)
{
    char16_t name[24] = {};
    if (!GetClassNameW(hwnd, name, 24))
        return false;
    const std::u16string_view cls(name);
    return cls == kCommandBarClass || cls == kSoftKeyBarClass;
}

HWND MenuBarOf(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsMenuBar(child) && IsWindowVisible(child))
            return child;
    return HWND();
}

LONG WindowTop(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.top;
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
        if (IsWindow(placed.control) && GetParent(placed.control) == dialog) {
            Place(placed.control, placed.rect);
            if (placed.hidden)
                ShowWindow(placed.control, SW_SHOWNA);
        }
    Moved().erase(found);
}

bool SideBySide(const RECT& a, const RECT& b) { return a.right <= b.left || b.right <= a.left; }

// The controls were laid out for the screen's whole height: those that reach below the panel's
// top (`top`, in the dialog's coordinates) make room for it, all but the menu bar. From the
// lowest up, a row rises until it ends above the panel and above the rows under it that rose; a
// taller control ends above them too.
void FitAbove(HWND dialog, int top)
{
    std::vector<Placed> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!IsMenuBar(child))
            controls.push_back(Placed{child, ChildRect(dialog, child)});
    // The rows first, from the lowest up; the taller controls then end above what rose.
    auto isRow = [](const RECT& r) { return r.bottom - r.top <= kBottomRowHeight; };
    std::stable_sort(controls.begin(), controls.end(), [&](const Placed& a, const Placed& b) {
        if (isRow(a.rect) != isRow(b.rect))
            return isRow(a.rect);
        return a.rect.bottom > b.rect.bottom;
    });
    std::vector<RECT> risen;
    std::vector<Placed>& moved = Moved()[dialog.id()];
    for (const Placed& c : controls) {
        LONG limit = top;
        for (const RECT& r : risen)
            if (!SideBySide(r, c.rect))
                limit = std::min(limit, r.top - kRowGap);
        if (c.rect.bottom <= limit)
            continue;
        RECT placed = c.rect;
        if (isRow(placed)) {
            const LONG rise = std::min(placed.bottom - limit, placed.top);
            placed.top -= rise;
            placed.bottom -= rise;
            risen.push_back(placed);
        } else {
            // Cut at the limit; one lying wholly below it keeps no rows and is hidden meanwhile.
            placed.top = std::min(placed.top, limit);
            placed.bottom = limit;
        }
        const bool hide = placed.top == placed.bottom && IsWindowVisible(c.control);
        moved.push_back(Placed{c.control, c.rect, hide});
        Place(c.control, placed);
        if (hide)
            ShowWindow(c.control, SW_HIDE);
    }
}

bool IsDialog(HWND hwnd)
{
    char16_t name[16] = {};
    return GetClassNameW(hwnd, name, 16) && std::u16string_view(name) == u"#32770";
}

// A box: a dialog window of its own size, short of the screen's foot where a form reaches.
BOOL FitBoxToPanel(HWND hwnd, LPARAM panelTop)
{
    if (!IsDialog(hwnd) || !IsWindowVisible(hwnd) || MenuBarOf(hwnd))
        return TRUE;
    RECT r;
    GetWindowRect(hwnd, &r);
    if (r.bottom >= host::gdi::Screen().height)
        return TRUE;
    Restore(hwnd);
    if (panelTop >= 0 && r.bottom > panelTop) {
        POINT edge{0, static_cast<LONG>(panelTop)};
        ScreenToClient(hwnd, &edge);
        FitAbove(hwnd, edge.y);
    }
    return TRUE;
}

}  // namespace

namespace host::shell {

void FitBoxesToPanel(int panelTop) { EnumWindows(FitBoxToPanel, panelTop); }

void FitActiveBoxToPanel()
{
    SIPINFO panel;
    panel.cbSize = sizeof panel;
    if (HWND active = GetActiveWindow(); active && SipGetInfo(&panel) && (panel.fdwFlags & SIPF_ON))
        FitBoxToPanel(active, panel.rcSipRect.top);
}

}  // namespace host::shell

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
    Restore(hwnd);
    const host::gdi::Surface& screen = host::gdi::Screen();
    MoveWindow(hwnd, 0, kShellBandHeight, screen.width, screen.height - kShellBandHeight, TRUE);
    // Above the panel while it is up, else above the menu bar, whose place the controls may share.
    POINT edge{0, screen.height};
    if (panel.fdwFlags & SIPF_ON)
        edge.y = panel.rcSipRect.top;
    else if (HWND bar = MenuBarOf(hwnd))
        edge.y = WindowTop(bar);
    ScreenToClient(hwnd, &edge);
    FitAbove(hwnd, edge.y);
    return TRUE;
}
