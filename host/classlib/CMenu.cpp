// The class library's menu object and its map from handles to objects.
#include "host/classlib/CMenu.h"

#include <memory>
#include <unordered_map>

#include "host/classlib/CWnd.h"
#include "host/classlib/ResourceHandle.h"

namespace {

// Holds plain pointers to the objects that own their handle, keyed by the handle's id. An object
// must leave this map before it dies, which Detach sees to.
std::unordered_map<std::uint32_t, CMenu*>& Attached()
{
    static std::unordered_map<std::uint32_t, CMenu*> map;
    return map;
}

std::unordered_map<std::uint32_t, std::unique_ptr<CMenu>>& Temporary()
{
    static std::unordered_map<std::uint32_t, std::unique_ptr<CMenu>> map;
    return map;
}

}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!IsMenu(menu))
        return nullptr;
    auto attached = Attached().find(menu.id());
    if (attached != Attached().end())
        return attached->second;
    std::unique_ptr<CMenu>& temporary = Temporary()[menu.id()];
    if (!temporary) {
        temporary = std::make_unique<CMenu>();
        temporary->m_hMenu = menu;  // not attached: the temporary never destroys the menu
    }
    return temporary.get();
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !IsMenu(menu) || Attached().count(menu.id()))
        return FALSE;
    m_hMenu = menu;
    Attached()[menu.id()] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    Attached().erase(menu.id());
    m_hMenu = HMENU();
    return menu;
}

BOOL CMenu::LoadMenu(UINT id)
{
    LPCWSTR name = MAKEINTRESOURCEW(static_cast<WORD>(id));
    // A failed load gives a handle that is no menu, which Attach answers with FALSE.
    return Attach(::LoadMenuW(AfxFindResourceHandle(name, RT_MENU()), name));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    auto attached = Attached().find(m_hMenu.id());
    if (attached == Attached().end() || attached->second != this)
        return FALSE;  // a stand-in: the menu is not its own
    // Detach runs first and clears both the map entry and m_hMenu, so a second DestroyMenu finds
    // nothing and returns FALSE.
    BOOL destroyed = ::DestroyMenu(Detach());
    // Temporaries that stood for its submenus would outlive them.
    for (auto it = Temporary().begin(); it != Temporary().end();)
        it = IsMenu(HMENU(it->first)) ? std::next(it) : Temporary().erase(it);
    return destroyed;
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, const RECT* rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->GetSafeHwnd() : HWND(), rect);
}
