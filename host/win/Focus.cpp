// Keyboard focus, activation of top-level windows, pen capture and key state.
#include <algorithm>
#include <set>

#include "host/win/Input.h"
#include "host/win/ShellNotify.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace {

// Keeps the focus, the active top-level window, the pen capture and the keys that are down, and
// sends windows the messages that go with a change. SetFocus activates the top-level window
// through ActivateWindow before it moves the focus, and SetForegroundWindow ends there too for a
// window without a peer. State is stored before the messages about it go out, because a handler
// may call back into these functions; they then look at the state again before the next message. A
// stored handle can outlive its window, so the getters check it with IsWindow.
HWND g_focus;
HWND g_active;
HWND g_capture;
std::set<int> g_keysDown;
host::win::ShellNotify g_shellNotify = nullptr;

// ActivateWindow turns away children and peers but not hidden or disabled windows, so
// ActivateNextAfter has to sift those out here.
bool CanActivate(const Window& w) { return !w.parent && !w.peer && (w.style & WS_VISIBLE) && IsEnabled(w); }

// A control of a window that a modal box has disabled takes no focus: taking it would activate
// the disabled window and raise it over the box, which then takes no input and shows nowhere.
bool CanTakeFocus(HWND hwnd)
{
    // An unknown handle skips the loop and yields true, which is why SetFocus tests IsWindow
    // first.
    for (const Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr) {
        if (!IsEnabled(*w))
            return false;
    }
    return true;
}

}  // namespace

namespace host::win {

void ActivateWindow(HWND hwnd, WORD state)
{
    Window* w = Find(hwnd);
    if (!w || w->parent || w->peer)
        return;
    std::vector<HWND>& top = TopLevel();
    const std::vector<HWND> before = top;
    BringToTop(*w);
    if (top != before && IsVisible(*w))
        InvalidateScreenArea(host::gdi::Region(ScreenRect(*w)));
    // Raising comes before this test, so activating the active window again still brings it
    // forward but sends no messages.
    if (g_active == hwnd)
        return;
    HWND previous = g_active;
    g_active = hwnd;
    NotifyShell();
    if (IsWindow(previous))
        SendMessageW(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(previous) ? 1 : 0),
                     static_cast<LPARAM>(hwnd.id()));
    // The WM_ACTIVATE handler of the previous window may have destroyed this one or activated
    // another.
    if (IsWindow(hwnd) && g_active == hwnd)
        SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(state, IsIconic(hwnd) ? 1 : 0), static_cast<LPARAM>(previous.id()));
}

void ActivateNextAfter(HWND leaving)
{
    if (g_active && g_active != leaving && IsWindow(g_active))
        return;
    if (g_active == leaving)
        g_active = HWND();
    // The list runs from front to back, so the frontmost candidate wins. The loop must end after
    // ActivateWindow, which can reorder the list being walked.
    for (HWND h : TopLevel()) {
        if (h != leaving && CanActivate(Get(h))) {
            ActivateWindow(h, WA_ACTIVE);
            return;
        }
    }
    g_focus = HWND();
}

void ForgetWindow(HWND hwnd)
{
    if (g_focus == hwnd)
        g_focus = HWND();
    if (g_capture == hwnd)
        g_capture = HWND();
    if (g_active == hwnd) {
        g_active = HWND();
        NotifyShell();
    }
}

void SetShellNotify(ShellNotify notify) { g_shellNotify = notify; }

void NotifyShell()
{
    if (g_shellNotify)
        g_shellNotify();
}

void SetKeyDown(int virtualKey, bool down)
{
    if (down)
        g_keysDown.insert(virtualKey);
    else
        g_keysDown.erase(virtualKey);
}

void ResetFocusState()
{
    g_focus = HWND();
    g_active = HWND();
    g_capture = HWND();
    g_keysDown.clear();
}

}  // namespace host::win

HWND SetFocus(HWND hwnd)
{
    HWND previous = g_focus;
    if (hwnd && (!IsWindow(hwnd) || !CanTakeFocus(hwnd)))
        return HWND();
    if (hwnd == previous)
        return previous;
    if (hwnd) {
        HWND top = TopLevelOf(hwnd);
        // WM_ACTIVATE goes out while GetFocus still reports the old window.
        if (top != g_active)
            ActivateWindow(top, WA_ACTIVE);
    }
    g_focus = hwnd;
    if (IsWindow(previous))
        SendMessageW(previous, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.id()), 0);
    // Skipped when the WM_KILLFOCUS handler destroyed the window or moved the focus elsewhere.
    if (hwnd && IsWindow(hwnd) && g_focus == hwnd)
        SendMessageW(hwnd, WM_SETFOCUS, static_cast<WPARAM>(previous.id()), 0);
    return previous;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : HWND(); }

HWND SetActiveWindow(HWND hwnd)
{
    HWND previous = g_active;
    ActivateWindow(hwnd, WA_ACTIVE);
    return previous;
}

HWND GetActiveWindow() { return IsWindow(g_active) ? g_active : HWND(); }

BOOL SetForegroundWindow(HWND hwnd)
{
    // The lowest bit asks for the window's owned popups to come along; they sit above
    // their owner already, so bringing the owner forward and then them is enough.
    HWND target(hwnd.id() & ~1u);
    Window* w = Find(target);
    if (!w)
        return FALSE;
    if (w->peer)
        return SendToPeer(*w, WM_ACTIVATE, WA_ACTIVE, 0) ? TRUE : FALSE;
    HWND top = TopLevelOf(target);
    ActivateWindow(top, WA_ACTIVE);
    if (hwnd.id() & 1u) {
        // The popups are collected first because ActivateWindow reorders the list that TopLevel
        // returns.
        std::vector<HWND> owned;
        for (HWND h : TopLevel())
            if (Get(h).owner == top && (Get(h).style & WS_VISIBLE))
                owned.push_back(h);
        // Back to front keeps their order: with A in front of B, B is raised first and A ends on
        // top.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            ActivateWindow(*it, WA_ACTIVE);
    }
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd)
{
    HWND previous = g_capture;
    g_capture = IsWindow(hwnd) ? hwnd : HWND();
    if (previous && previous != g_capture && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(g_capture.id()));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous = g_capture;
    g_capture = HWND();
    if (previous && IsWindow(previous))
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return IsWindow(g_capture) ? g_capture : HWND(); }

// The result is negative while the key is down, so callers can test for < 0.
SHORT GetAsyncKeyState(int virtualKey) { return g_keysDown.count(virtualKey) ? static_cast<SHORT>(0x8000) : 0; }

SHORT GetKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }
