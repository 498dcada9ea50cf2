// Creating and destroying windows, their tree, their long values and their text.
#include <algorithm>
#include <cstring>

#include "host/gdi/Surface.h"
#include "host/win/Classes.h"
#include "host/win/ShellNotify.h"
#include "host/win/WindowManager.h"

using namespace host::win;

namespace host::win {
namespace {

// Creates, finds, alters and ends windows, keeping each one as a record in the shared table
// reached by handle through Find and Get. Creation inserts the record and links it into its
// parent's children or the top-level list before the window hears its first message; destruction
// sends the closing messages first and unlinks and erases last. Text goes through messages to the
// window's own procedure, while styles, ids and long values are read and written on the record
// directly. A message can run code that destroys the window, so functions look the handle up again
// after sending one.
CreateHook g_createHook = nullptr;

// Built on the first call and kept for later ones. The record enters the table but not the
// top-level list, so walks over that list don't meet the desktop.
HWND DesktopHandle()
{
    static HWND desktop = [] {
        auto w = std::make_unique<Window>();
        w->handle = NewHandle();
        w->style = WS_VISIBLE;
        HWND h = w->handle;
        Insert(std::move(w));
        return h;
    }();
    return desktop;
}

}  // namespace

void SetCreateHook(CreateHook hook) { g_createHook = hook; }

// Ends one window and everything below it. The destroying flag stops a second entry from a handler
// that destroys the same window again; from then on IsWindow denies the window, though Find still
// reaches it until Erase.
void DestroyTree(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // Children go after their parent heard WM_DESTROY, each hearing its own first.
    std::vector<HWND> children = Find(hwnd) ? Get(hwnd).children : std::vector<HWND>();
    // The loop runs over a copy, because each child's DestroyTree removes that child from this
    // window's own list.
    for (HWND child : children)
        DestroyTree(child);
    if (!Find(hwnd))
        return;
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    KillTimersOf(hwnd);
    ForgetHotKeysOf(hwnd);
    DiscardPostedMessagesFor(hwnd);
    ForgetWindow(hwnd);
    // Unlinking needs the record, and for a child the parent's record too, so it comes before
    // Erase. The parent is still there because it is erased only after its children.
    std::vector<HWND>& siblings = SiblingsOf(Get(hwnd));
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    Erase(hwnd);
}

}  // namespace host::win

HWND GetDesktopWindow()
{
    // The desktop is as large as the screen, whatever size the screen was given.
    HWND desktop = DesktopHandle();
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    Get(desktop).rect = RECT{0, 0, screen.width, screen.height};
    return desktop;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    const WindowClass* cls = FindClass(className);
    if (!cls) {
        SetLastError(1407);  // cannot find the window class
        return HWND();
    }
    // Naming the desktop as parent counts as naming none: the window becomes an unowned top-level
    // one.
    if (parent == GetDesktopWindow())
        parent = HWND();
    Window* parentWindow = Find(parent);
    if (parent && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return HWND();
    }
    // WS_CHILD without a parent yields a top-level window; a parent without WS_CHILD becomes an
    // owner instead, raised to its top-level ancestor.
    bool child = (style & WS_CHILD) && parentWindow;

    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = NewHandle();
    w.windowClass = cls;
    w.proc = cls->info.lpfnWndProc;
    w.style = style & ~WS_VISIBLE;  // shown below, once it has heard WM_CREATE
    w.exStyle = exStyle;
    w.instance = instance;
    // Negative sizes are clamped to empty: x = 10 with width = -5 gives left 10 and right 10.
    w.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (windowName)
        w.text = windowName;
    if (child) {
        w.parent = parent;
        w.id = menuOrId.id();
    } else {
        w.owner = parent ? TopLevelOf(parent) : HWND();
    }
    HWND hwnd = w.handle;
    Insert(std::move(record));
    // New children go to the bottom of their siblings (dialog controls stack in template
    // order, the first on top); new top-level windows go on top.
    if (child) {
        parentWindow->children.push_back(hwnd);
    } else {
        TopLevel().push_back(hwnd);
        BringToTop(Get(hwnd));
    }

    // Holds the caller's values rather than the record's: the style still has WS_VISIBLE and the
    // sizes are not clamped. It lives on the stack, so a window procedure must not keep the
    // pointer beyond these two messages.
    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menuOrId;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    if (g_createHook)
        g_createHook(hwnd, create);
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. It is already linked in, so
    // it needs the full DestroyWindow.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return HWND();
    }
    // The procedure may have destroyed its own window during WM_CREATE without refusing it.
    if (!IsWindow(hwnd))
        return HWND();
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    if ((style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

// Handles what surrounds a window's end: owned windows, repainting and activation; DestroyTree
// removes the records. Another process's window and the desktop are refused, and a nested call for
// a window already ending succeeds without doing anything.
BOOL DestroyWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || w->peer || hwnd == GetDesktopWindow()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    bool topLevel = !w->parent;
    // Owned windows end before their owner.
    if (topLevel) {
        // Collected first, since destroying windows changes the top-level list being walked.
        std::vector<HWND> owned;
        for (HWND other : TopLevel())
            if (Find(other) && Get(other).owner == hwnd)
                owned.push_back(other);
        for (HWND o : owned)
            DestroyWindow(o);
    }
    if (!IsWindow(hwnd))
        return TRUE;
    // Visibility and screen area are taken while the record exists. The style bit is then cleared,
    // so the window and its children no longer count as visible during the teardown, and the area
    // is invalidated only once nothing of them covers it.
    bool wasVisible = IsVisible(Get(hwnd));
    host::gdi::Region covered(ScreenRect(Get(hwnd)));
    if (wasVisible)
        Get(hwnd).style &= ~WS_VISIBLE;
    DestroyTree(hwnd);
    if (wasVisible)
        InvalidateScreenArea(covered);
    if (topLevel)
        ActivateNextAfter(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && !w->destroying ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return HWND();
    return w->parent ? w->parent : w->owner;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    // Only the chain of parents counts: a popup owned by the window (a box over it) is no child.
    Window* w = Find(hwnd);
    // The search starts at the parent, so a window is not its own child.
    return w && w->parent && IsDescendant(parent, w->parent) ? TRUE : FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = Find(hwnd);
    if (!w)
        return HWND();
    if (relation == GW_CHILD)
        return w->children.empty() ? HWND() : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    // Sibling lists run from top to bottom: GW_HWNDFIRST is the topmost, and GW_HWNDNEXT steps to
    // the one beneath.
    std::vector<HWND>& siblings = SiblingsOf(*w);
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it != siblings.end() && it + 1 != siblings.end()) ? *(it + 1) : HWND();
    case GW_HWNDPREV:
        return (it != siblings.end() && it != siblings.begin()) ? *(it - 1) : HWND();
    default:
        return HWND();
    }
}

// Visits descendants depth first, each child before its own children, until the callback returns
// FALSE. The copied list lets the callback destroy windows; those gone by their turn are skipped.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    Window* w = Find(parent);
    if (!w || !proc)
        return FALSE;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!IsWindow(child))
            continue;
        if (!proc(child, param))
            return FALSE;
        // The nested call also returns FALSE when the callback has just destroyed the child, which
        // must not end the walk. Only a child that still exists and has children can pass on a
        // real stop.
        if (!EnumChildWindows(child, proc, param) && IsWindow(child) && !Get(child).children.empty())
            return FALSE;
    }
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index)
{
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT:
        return static_cast<LONG_PTR>(GetParent(hwnd).id());
    case GWL_HINSTANCE:
        return static_cast<LONG_PTR>(w->instance.id());
    // Other indexes are slots kept per window; one never set reads as 0.
    default: {
        auto it = w->longs.find(index);
        return it == w->longs.end() ? 0 : it->second;
    }
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        bool visible = w->style & WS_VISIBLE;
        w->style = static_cast<DWORD>(value);
        // Visibility changes only through ShowWindow, which repaints.
        w->style = visible ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
        // The stored style keeps the old visibility bit, so ShowWindow still sees a change to
        // make. Clearing WS_VISIBLE on a shown window first stores the style with the bit set,
        // then hides it with SW_HIDE.
        if ((static_cast<DWORD>(value) & WS_VISIBLE) != (visible ? WS_VISIBLE : 0u))
            ShowWindow(hwnd, (static_cast<DWORD>(value) & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        w->id = static_cast<UINT>(value);
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    default:
        w->longs[index] = value;
        break;
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// Searches direct children only; with duplicate ids the topmost match wins.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* w = Find(dialog);
    if (!w)
        return HWND();
    for (HWND child : w->children)
        if (Get(child).id == static_cast<UINT>(id))
            return child;
    return HWND();
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text)
{
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    // Read before sending, because the procedure may destroy the window and leave the pointer
    // dangling.
    const bool topLevel = !w->parent;
    const BOOL set = SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE : FALSE;
    if (set && topLevel)
        NotifyShell();
    return set;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Terminated before the look-up, so an unknown window leaves the caller an empty string.
    buffer[0] = 0;
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd)
{
    return Find(hwnd) ? static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount)
{
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, maxCount));
}
