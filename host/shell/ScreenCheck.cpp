#include "host/shell/ScreenCheck.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/shell/TitleBand.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/ControlFit.h"
#include "host/win/DialogTemplateId.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"
#include "host/win/controls/CommandBar.h"

namespace host::shell {
namespace {

// Points of the menu bar looked at for what covers it, this far apart along its middle.
constexpr int kBarProbeStep = 6;

using host::win::RectInside;
using host::win::ScreenRectOf;

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Where(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string Quoted(HWND hwnd) { return "\"" + host::sys::ToUtf8(host::win::WindowTextOf(hwnd)) + "\""; }

// A screen by the id of the dialog it was made from, else by its class, and its title.
std::string NameOfWindow(HWND window)
{
    const WORD id = host::win::DialogTemplateId(window);
    const std::string name = id ? "dialog " + std::to_string(id) : "window " + host::sys::ToUtf8(host::win::ClassNameOf(window));
    return name + " " + Quoted(window);
}

std::string NameOfControl(HWND control)
{
    return "control " + std::to_string(GetDlgCtrlID(control)) + " (" + host::sys::ToUtf8(host::win::ClassNameOf(control)) + " " +
           Quoted(control) + ")";
}

bool HasClass(HWND hwnd, std::u16string_view name)
{
    const std::u16string cls = host::win::ClassNameOf(hwnd);
    return cls.size() == name.size() && std::equal(cls.begin(), cls.end(), name.begin(), [](char16_t a, char16_t b) {
               return a == (b >= u'A' && b <= u'Z' ? static_cast<char16_t>(b - u'A' + u'a') : b);
           });
}

bool IsMenuBar(HWND hwnd) { return HasClass(hwnd, kCommandBarClass) || HasClass(hwnd, kSoftKeyBarClass); }

std::vector<HWND> VisibleChildren(HWND window)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c))
            out.push_back(c);
    return out;
}

// The menu bar the screen shows: the window's own, or that of the form a box stands over.
HWND MenuBarFor(HWND window)
{
    for (HWND w = window; w; w = GetWindow(w, GW_OWNER))
        for (HWND c : VisibleChildren(w))
            if (IsMenuBar(c))
                return c;
    return HWND();
}

// A child over the whole of its window is the surface the window draws on, under its
// controls and its bar, not a control beside them.
bool IsCanvas(HWND window, HWND child)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND(), reinterpret_cast<POINT*>(&client), 2);
    const RECT r = ScreenRectOf(child);
    return r.left == client.left && r.top == client.top && r.right == client.right && r.bottom == client.bottom;
}

HWND KeyboardButtonOf(HWND bar)
{
    for (HWND c : VisibleChildren(bar))
        if (HasClass(c, kInputPanelButtonClass))
            return c;
    return HWND();
}

bool IsOrHolds(HWND outer, HWND hwnd)
{
    for (HWND w = hwnd; w; w = GetParent(w))
        if (w == outer)
            return true;
    return false;
}

// What lies over a point of `part`, when not `part` itself or one of its controls.
std::string CoveredAt(HWND part, POINT p)
{
    HWND over = WindowFromPoint(p);
    if (!over || IsOrHolds(part, over))
        return {};
    return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") by " + NameOfWindow(over);
}

// A control's text on one line, its CR and LF written \\r and \\n.
std::string OneLine(const std::u16string& text)
{
    std::string line;
    for (const char c : host::sys::ToUtf8(text))
        line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// The row a list shows chosen, or nothing.
std::u16string ChosenRow(HWND list)
{
    const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (row < 0)
        return {};
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(row), 0);
    if (length <= 0)
        return {};
    // The row's text and its terminator.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const LRESULT copied = SendMessageW(list, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

// What a control a person types into, chooses in or taps holds, "KIND: ID X Y TEXT" with X Y
// its middle on the screen: `field` (an edit one types into, or such a combo box: its text), `list`
// (a list or drop-down list: its chosen row), `choice` (a check box or radio button: on or off,
// then its label), `button` (its label). Other controls, and those disabled, hold nothing to say.
std::string HeldBy(HWND c)
{
    const RECT r = ScreenRectOf(c);
    const std::string at = std::to_string(GetDlgCtrlID(c)) + " " + std::to_string((r.left + r.right) / 2) + " " +
                           std::to_string((r.top + r.bottom) / 2) + " ";
    const DWORD style = StyleOf(c);
    if (HasClass(c, u"edit"))
        return style & ES_READONLY ? std::string() : "field: " + at + OneLine(host::win::WindowTextOf(c));
    if (HasClass(c, u"combobox"))
        return ((style & CBS_KINDMASK) == CBS_DROPDOWNLIST ? "list: " : "field: ") + at + OneLine(host::win::WindowTextOf(c));
    if (HasClass(c, u"listbox"))
        return "list: " + at + OneLine(ChosenRow(c));
    if (!HasClass(c, u"button"))
        return {};
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        return {};
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE: case BS_AUTORADIOBUTTON:
        return "choice: " + at + (SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? "on " : "off ") +
               OneLine(host::win::WindowTextOf(c));
    default:
        return "button: " + at + OneLine(host::win::WindowTextOf(c));
    }
}

// What the window's visible controls hold, those of its pages after them.
void ListHeld(HWND window, std::vector<std::string>* out)
{
    for (HWND c : VisibleChildren(window)) {
        if (!IsWindowEnabled(c) || IsMenuBar(c))
            continue;
        if (std::string held = HeldBy(c); !held.empty())
            out->push_back(std::move(held));
        if (host::win::DialogTemplateId(c))
            ListHeld(c, out);
    }
}

struct Region {
    const char* name;
    RECT rect;
};

class Checker {
public:
    Checker(HWND active, std::string name) : m_active(active), m_name(std::move(name)) {}

    // `window`: the one in front, or a page inside it, whose controls are checked among
    // themselves and the page against the controls beside it.
    void CheckControls(HWND window, const std::vector<Region>& reserved)
    {
        const RECT screen{0, 0, host::gdi::Screen().width, host::gdi::Screen().height};
        std::vector<HWND> controls = VisibleChildren(window);
        std::erase_if(controls, [&](HWND c) { return IsMenuBar(c) || IsCanvas(window, c); });
        for (std::size_t i = 0; i < controls.size(); ++i) {
            HWND c = controls[i];
            const RECT r = ScreenRectOf(c);
            if (r.right <= r.left || r.bottom <= r.top)
                continue;  // takes no room: nothing of it is drawn
            const std::string at = NameOfControl(c) + " at " + Where(r);
            if (!RectInside(r, screen))
                Fault(at + " lies partly off the screen " + Where(screen));
            for (const Region& region : reserved)
                if (Overlaps(r, region.rect))
                    Fault(at + " lies under the " + region.name + " " + Where(region.rect));
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                HWND d = controls[j];
                if (Overlaps(r, ScreenRectOf(d)) && !host::win::FramesControl(c, d) && !host::win::FramesControl(d, c))
                    Fault(at + " lies under " + NameOfControl(d) + " at " + Where(ScreenRectOf(d)) + " or over it");
            }
            const host::win::TextFit fit = host::win::FitOfText(c);
            if (fit.fault == host::win::TextFault::TooWide)
                Fault(NameOfControl(c) + ": its text is wider than the control: " + fit.detail);
            if (host::win::DialogTemplateId(c)) {
                Checker page(c, m_name + ", " + NameOfWindow(c));
                page.CheckControls(c, reserved);
                for (std::string& fault : page.Faults())
                    m_faults.push_back(std::move(fault));
            }
        }
    }

    // A box stands whole on the screen, off the band, the bar and the panel.
    void CheckBox(const std::vector<Region>& reserved)
    {
        const RECT r = ScreenRectOf(m_active);
        const RECT screen{0, 0, host::gdi::Screen().width, host::gdi::Screen().height};
        if (!RectInside(r, screen))
            Fault("the box at " + Where(r) + " lies partly off the screen");
        for (const Region& region : reserved)
            if (Overlaps(r, region.rect))
                Fault("the box at " + Where(r) + " lies over the " + region.name + " " + Where(region.rect));
    }

    // Nothing lies over the menu bar, nor over its keyboard button.
    void CheckBarUncovered(HWND bar)
    {
        const RECT r = ScreenRectOf(bar);
        const int middle = (r.top + r.bottom) / 2;
        for (int x = r.left + kBarProbeStep / 2; x < r.right; x += kBarProbeStep)
            if (std::string covered = CoveredAt(bar, POINT{x, middle}); !covered.empty()) {
                Fault("the menu bar is covered " + covered);
                break;
            }
        HWND button = KeyboardButtonOf(bar);
        if (!button) {
            Fault("the menu bar has no keyboard button");
            return;
        }
        const RECT b = ScreenRectOf(button);
        if (std::string covered = CoveredAt(button, POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}); !covered.empty())
            Fault("the keyboard button is covered " + covered);
        CheckBarButtons(bar, r, b);
    }

    // Each button the bar shows lies in it, clear of its keyboard button; one the bar left out
    // for want of room has no place and is not drawn.
    void CheckBarButtons(HWND bar, const RECT& barRect, const RECT& keyboard)
    {
        const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON button;
            RECT r{};
            if (!SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
                (button.fsState & TBSTATE_HIDDEN) || (button.fsStyle & TBSTYLE_SEP) ||
                !SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) || r.right <= r.left)
                continue;
            MapWindowPoints(bar, HWND(), reinterpret_cast<POINT*>(&r), 2);
            const std::string at = "the menu bar's button " + std::to_string(button.idCommand) + " at " + Where(r);
            if (!RectInside(r, barRect))
                Fault(at + " lies partly off the bar " + Where(barRect));
            else if (Overlaps(r, keyboard))
                Fault(at + " lies under the keyboard button " + Where(keyboard));
        }
    }

    std::vector<std::string> Faults() { return std::move(m_faults); }
    const std::string& Name() const { return m_name; }

private:
    void Fault(const std::string& what) { m_faults.push_back(m_name + ": " + what); }

    HWND m_active;
    std::string m_name;
    std::vector<std::string> m_faults;
};

}  // namespace

host::display::ScreenCheckResult CheckScreen()
{
    HWND active = GetActiveWindow();
    if (!active)
        return {"nothing active", {"no window is active"}, {}};
    HWND bar = MenuBarFor(active);
    const bool ownBar = bar && GetParent(bar) == active;
    std::vector<Region> reserved;
    if (HWND band = TitleBandWindow(); band && IsWindowVisible(band))
        reserved.push_back(Region{"title band", ScreenRectOf(band)});
    if (bar)
        reserved.push_back(Region{"menu bar", ScreenRectOf(bar)});
    if (IsInputPanelUp())
        reserved.push_back(Region{"input panel", InputPanelRect()});
    Checker checker(active, NameOfWindow(active));
    // A form's window reaches the foot of the screen, where its own menu bar stays, and so does
    // a box the shell sizes to the screen below the band; their controls keep to the rows left.
    const RECT r = ScreenRectOf(active);
    const bool fullScreen = r.left == 0 && r.top == kShellBandHeight && r.right == host::gdi::Screen().width;
    if (!ownBar && !fullScreen)
        checker.CheckBox(reserved);
    checker.CheckControls(active, reserved);
    if (bar)
        checker.CheckBarUncovered(bar);
    // Where the keyboard button stands, for a script's tap on it.
    std::string keyboard = "none";
    if (HWND button = bar ? KeyboardButtonOf(bar) : HWND()) {
        const RECT b = ScreenRectOf(button);
        keyboard = std::to_string((b.left + b.right) / 2) + " " + std::to_string((b.top + b.bottom) / 2);
    }
    const std::string shown = checker.Name() + " keyboard " + keyboard + " panel " + (IsInputPanelUp() ? "up" : "down") +
                              " band " + TitleBandButtonName();
    std::vector<std::string> held;
    ListHeld(active, &held);
    return {shown, checker.Faults(), std::move(held)};
}

}  // namespace host::shell
