#include "host/win/WindowTable.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "host/gdi/Surface.h"

namespace host::win {
namespace {

// The windows, owned by handle. When the table goes at the process's end, the look-ups by
// order go with it, so that a window destroyed later (by an object that outlives the table)
// is no longer found.
struct Windows {
    std::unordered_map<std::uint32_t, std::unique_ptr<Window>> byHandle;
    ~Windows() { detail::g_byOrder.clear(); }
};

std::unordered_map<std::uint32_t, std::unique_ptr<Window>>& Table()
{
    static Windows windows;
    return windows.byHandle;
}

// Window handles are even, so that a set lowest bit can carry a flag (the platform's
// "and its owned popups" form of SetForegroundWindow), and far above the drawing
// objects' ids, so that a window is never taken for a bitmap.
std::uint32_t g_nextHandle = detail::kFirstHandle;

}  // namespace

std::vector<Window*> detail::g_byOrder;

Window* detail::FindByNumber(HWND hwnd)
{
    auto it = Table().find(hwnd.id());
    return it == Table().end() ? nullptr : it->second.get();
}

HWND NewHandle()
{
    HWND h(g_nextHandle);
    g_nextHandle += 2;
    return h;
}

Window& Insert(std::unique_ptr<Window> window)
{
    Window& w = *window;
    Table()[w.handle.id()] = std::move(window);
    if (std::size_t slot; detail::SlotOf(w.handle.id(), &slot)) {
        if (slot >= detail::g_byOrder.size())
            detail::g_byOrder.resize(slot + 1, nullptr);
        detail::g_byOrder[slot] = &w;
    }
    return w;
}

void Erase(HWND hwnd)
{
    if (std::size_t slot; detail::SlotOf(hwnd.id(), &slot) && slot < detail::g_byOrder.size())
        detail::g_byOrder[slot] = nullptr;
    Table().erase(hwnd.id());
}

std::vector<HWND>& TopLevel()
{
    static std::vector<HWND> topLevel;
    return topLevel;
}

std::vector<HWND>& SiblingsOf(const Window& w)
{
    if (w.parent) {
        if (Window* p = Find(w.parent))
            return p->children;
    }
    return TopLevel();
}

void BringToTop(Window& w)
{
    std::vector<HWND>& siblings = SiblingsOf(w);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
    auto at = siblings.begin();
    if (!w.parent && !(w.exStyle & WS_EX_TOPMOST))
        while (at != siblings.end() && Find(*at) && (Find(*at)->exStyle & WS_EX_TOPMOST))
            ++at;
    siblings.insert(at, w.handle);
}

std::vector<HWND> AllWindows()
{
    std::vector<HWND> all;
    for (const auto& [id, w] : Table())
        all.push_back(w->handle);
    std::sort(all.begin(), all.end(), [](HWND a, HWND b) { return a.id() < b.id(); });
    return all;
}

std::u16string ToLower(std::u16string_view text)
{
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

bool ClassNameIs(const Window& w, const char16_t* name)
{
    return w.windowClass && ToLower(w.windowClass->name) == ToLower(name);
}

POINT ClientOrigin(const Window& w)
{
    POINT origin{w.rect.left, w.rect.top};
    for (const Window* p = Find(w.parent); p; p = Find(p->parent)) {
        origin.x += p->rect.left;
        origin.y += p->rect.top;
    }
    return origin;
}

RECT ClientRect(const Window& w) { return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

RECT ScreenRect(const Window& w)
{
    POINT o = ClientOrigin(w);
    return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

bool IsVisible(const Window& w)
{
    for (const Window* p = &w; p; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

bool IsEnabled(const Window& w) { return !(w.style & WS_DISABLED); }

bool IsDescendant(HWND ancestor, HWND hwnd)
{
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

HWND TopLevelOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    while (w && w->parent)
        w = Find(w->parent);
    return w ? w->handle : HWND();
}

host::gdi::Region VisibleRegion(const Window& w)
{
    using host::gdi::Region;
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    Region visible(RECT{0, 0, screen.width, screen.height});
    if (!IsVisible(w))
        return Region();
    visible.Intersect(ScreenRect(w));
    // At every level up to the top, the siblings above cover what lies under them.
    for (const Window* level = &w; level; level = Find(level->parent)) {
        if (level != &w)
            visible.Intersect(ScreenRect(*level));
        for (HWND sibling : SiblingsOf(*level)) {
            if (sibling == level->handle)
                break;
            const Window& s = Get(sibling);
            if (s.style & WS_VISIBLE)
                visible.Subtract(ScreenRect(s));
        }
    }
    for (HWND child : w.children) {
        const Window& c = Get(child);
        if (c.style & WS_VISIBLE)
            visible.Subtract(ScreenRect(c));
    }
    return visible;
}

void InvalidateScreenArea(const host::gdi::Region& area)
{
    if (area.IsEmpty())
        return;
    const RECT bounds = area.Bounds();
    // The windows in handle order; another process's are never painted here.
    for (Window* each : detail::g_byOrder) {
        if (!each || each->peer || !IsVisible(*each))
            continue;
        Window& w = *each;
        // What the window shows lies within its rectangle: one apart from the area gets nothing.
        const RECT place = ScreenRect(w);
        if (place.right <= bounds.left || bounds.right <= place.left || place.bottom <= bounds.top ||
            bounds.bottom <= place.top)
            continue;
        host::gdi::Region part = VisibleRegion(w);
        part.Intersect(area);
        if (part.IsEmpty())
            continue;
        POINT o = ClientOrigin(w);
        part.Offset(-o.x, -o.y);
        w.update.Union(part);
        w.erasePending = true;
    }
}

}  // namespace host::win
