// Dialogs sized by the shell: to the screen below the title band. While the input panel is
// up, what the panel would cover moves above it (its buttons and other rows along the bottom)
// or is cut at it (taller controls, above the rows that moved, each keeping a line); the menu
// bar below the panel stays at the foot. Lowering the panel gives every moved control its place back. A box of its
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
};

// A control at most this high is a row along the bottom (buttons, a bar): it moves up whole.
constexpr int kBottomRowHeight = 40;
// What a cut control leaves between itself and the rows risen below it.
constexpr int kRowGap = 2;
// What is left at least of a taller control the panel's rows cut: a line of text.
constexpr int kLeastCutHeight = 20;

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
        if (IsWindow(placed.control) && GetParent(placed.control) == dialog)
            Place(placed.control, placed.rect);
    Moved().erase(found);
}

bool SideBySide(const RECT& a, const RECT& b) { return a.right <= b.left || b.right <= a.left; }

bool IsRow(const RECT& r) { return r.bottom - r.top <= kBottomRowHeight; }

// Rows on one line: controls of a row's height whose places overlap from top to bottom (a check
// box and its button, a label and its field). A taller control is a line of its own. The lines
// come from the lowest up.
std::vector<std::vector<Placed>> LinesOf(std::vector<Placed> controls)
{
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.bottom > b.rect.bottom; });
    std::vector<std::vector<Placed>> lines;
    for (const Placed& c : controls) {
        auto sameLine = [&](const std::vector<Placed>& line) {
            return IsRow(c.rect) && IsRow(line.front().rect) &&
                   std::any_of(line.begin(), line.end(), [&](const Placed& other) {
                       return other.rect.top < c.rect.bottom && c.rect.top < other.rect.bottom;
                   });
        };
        auto found = std::find_if(lines.begin(), lines.end(), sameLine);
        if (found != lines.end())
            found->push_back(c);
        else
            lines.push_back({c});
    }
    return lines;
}

// The controls were laid out for the screen's whole height: those that reach below the panel's
// top (`top`, in the dialog's coordinates) make room for it, all but the menu bar. From the
// lowest up, a line of rows rises together until it ends above the panel and above what rose
// under it; a taller control is cut there, but keeps a line of text: where less would be left
// of it, it rises with that line's height, and what lies above it rises in turn.
void FitAbove(HWND dialog, int top)
{
    std::vector<Placed> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!IsMenuBar(child))
            controls.push_back(Placed{child, ChildRect(dialog, child)});
    std::vector<RECT> risen;
    std::vector<Placed>& moved = Moved()[dialog.id()];
    auto limitOf = [&](const RECT& rect) {
        LONG limit = top;
        for (const RECT& r : risen)
            if (!SideBySide(r, rect))
                limit = std::min(limit, r.top - kRowGap);
        return limit;
    };
    for (const std::vector<Placed>& line : LinesOf(std::move(controls))) {
        LONG rise = 0, highest = line.front().rect.top;
        for (const Placed& c : line) {
            rise = std::max(rise, c.rect.bottom - limitOf(c.rect));
            highest = std::min(highest, c.rect.top);
        }
        if (rise <= 0)
            continue;
        std::vector<RECT> placedLine;
        const RECT& only = line.front().rect;
        if (!IsRow(only) && limitOf(only) - only.top >= kLeastCutHeight) {
            placedLine.push_back(RECT{only.left, only.top, only.right, limitOf(only)});
        } else {
            // A taller control too little of which would be left rises with a line's height.
            if (!IsRow(only))
                highest = only.bottom - kLeastCutHeight;
            rise = std::min(rise, highest);
            for (const Placed& c : line) {
                RECT placed = c.rect;
                if (!IsRow(placed))
                    placed.top = highest;
                placed.top -= rise;
                placed.bottom -= rise;
                placedLine.push_back(placed);
            }
            risen.insert(risen.end(), placedLine.begin(), placedLine.end());
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            moved.push_back(line[i]);
            Place(line[i].control, placedLine[i]);
        }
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
