// The window manager's own records: one per window, found by its 32-bit handle, with
// the parent/child tree and the z-order that hit testing, clipping and painting follow.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/gdi/Region.h"
#include "host/win/WinUser.h"

namespace host::win {

struct WindowClass {
    std::u16string name;
    WNDCLASSW info;
};

// State a built-in control keeps beside its window; each control derives its own.
struct ControlState {
    virtual ~ControlState() = default;
};

// A window of another process, seen through the instance channel.
struct PeerInfo {
    std::uint32_t pid = 0;
    std::uint32_t remoteHandle = 0;
    std::u16string modulePath;
};

struct Window {
    HWND handle;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent;                  // null for a top-level window
    HWND owner;                   // top-level windows only
    UINT id = 0;                  // child windows: the control id
    HINSTANCE instance;
    RECT rect;                    // in the parent's client coordinates (screen for top-level)
    std::u16string text;
    HICON icon;                   // WM_SETICON's
    std::vector<HWND> children;   // first = top of the z-order
    std::map<int, LONG_PTR> longs;  // GWL_USERDATA and the dialog slots
    host::gdi::Region update;     // client coordinates
    bool erasePending = false;
    bool destroying = false;
    std::unique_ptr<ControlState> control;
    std::unique_ptr<PeerInfo> peer;  // set for a window of another process
};

// A built-in control's own state, made on its first use.
template <typename State>
State& ControlStateOf(Window& w)
{
    if (!w.control)
        w.control = std::make_unique<State>();
    return static_cast<State&>(*w.control);
}

namespace detail {
// The table's windows by the order of their handles, which are handed out in turn from
// kFirstHandle, even, and never again (one pointer for each window ever made): every message
// looks its window up, and a slot is found without a hash.
constexpr std::uint32_t kFirstHandle = 0x40000000;
extern std::vector<Window*> g_byOrder;
// False for a handle not handed out here.
inline bool SlotOf(std::uint32_t id, std::size_t* slot)
{
    if (id < kFirstHandle || (id & 1) != 0)
        return false;
    *slot = (id - kFirstHandle) / 2;
    return true;
}
// A handle not handed out here (a peer's, or none), looked up by its number.
Window* FindByNumber(HWND hwnd);
}  // namespace detail

// Lookup; null for a handle that names no live window. Inline: it is the cost of every message.
inline Window* Find(HWND hwnd)
{
    std::size_t slot;
    if (!detail::SlotOf(hwnd.id(), &slot))
        return detail::FindByNumber(hwnd);
    return slot < detail::g_byOrder.size() ? detail::g_byOrder[slot] : nullptr;
}
inline Window& Get(HWND hwnd) { return *Find(hwnd); }  // the handle must be valid
HWND NewHandle();
Window& Insert(std::unique_ptr<Window> window);
void Erase(HWND hwnd);

// The top-level windows, first = top of the z-order.
std::vector<HWND>& TopLevel();
// Puts a window at the top of its siblings; a top-level window that is not topmost goes just
// below the topmost ones (the shell's bars and the input panel), which stay above the rest.
void BringToTop(Window& w);
// The siblings list that holds `w` (its parent's children, or the top-level list).
std::vector<HWND>& SiblingsOf(const Window& w);
std::vector<HWND> AllWindows();

const WindowClass* FindClass(LPCWSTR name);
bool ClassNameIs(const Window& w, const char16_t* name);  // without regard to case

// Geometry.
POINT ClientOrigin(const Window& w);     // screen coordinates of the client's (0, 0)
RECT ScreenRect(const Window& w);
RECT ClientRect(const Window& w);        // (0, 0, width, height)
// Hands a top-level window's icon to the display (Icons.cpp).
void ShowIconOnDisplay(HICON icon);
bool IsVisible(const Window& w);         // itself and every ancestor
bool IsEnabled(const Window& w);
bool IsDescendant(HWND ancestor, HWND hwnd);  // or the window itself
HWND TopLevelOf(HWND hwnd);

// The part of the screen that the window's client area shows, in screen coordinates:
// clipped by its ancestors, by the siblings above it at every level, and by its own
// visible children.
host::gdi::Region VisibleRegion(const Window& w);

// Marks a screen area for repainting in every window that shows a part of it.
void InvalidateScreenArea(const host::gdi::Region& area);

std::u16string ToLower(std::u16string_view text);

}  // namespace host::win
