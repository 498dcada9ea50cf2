// The table of menu records behind the menu handles.
#include "host/win/MenuTable.h"

#include <unordered_map>

namespace host::win {
namespace {

std::unordered_map<std::uint32_t, MenuRecord>& Table()
{
    static std::unordered_map<std::uint32_t, MenuRecord> table;
    return table;
}

// Submenus can be shared or, through a careless caller, cyclic: a depth bound keeps the
// walks finite.
constexpr int kMaxDepth = 32;

MenuItemRef FindByCommand(HMENU menu, UINT command, int depth)
{
    MenuRecord* record = FindMenu(menu);
    if (!record || depth > kMaxDepth)
        return {};
    for (std::size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        if (item.submenu) {
            MenuItemRef inner = FindByCommand(item.submenu, command, depth + 1);
            if (inner.menu)
                return inner;
        } else if (item.id == command) {
            return MenuItemRef{record, i};
        }
    }
    return {};
}

void EraseTree(HMENU menu, int depth)
{
    auto it = Table().find(menu.id());
    if (it == Table().end() || depth > kMaxDepth)
        return;
    std::vector<MenuItem> items = std::move(it->second.items);
    Table().erase(it);
    for (const MenuItem& item : items)
        if (item.submenu)
            EraseTree(item.submenu, depth + 1);
}

}  // namespace

HMENU NewMenu()
{
    // Menu ids share no space with windows; they start high so that a mix-up shows.
    static std::uint32_t next = 0x00A00000;
    HMENU handle(++next);
    Table()[handle.id()] = MenuRecord{};
    return handle;
}

MenuRecord* FindMenu(HMENU menu)
{
    auto it = Table().find(menu.id());
    return it == Table().end() ? nullptr : &it->second;
}

void EraseMenuTree(HMENU menu) { EraseTree(menu, 0); }

MenuItemRef FindMenuItem(HMENU menu, UINT item, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        MenuRecord* record = FindMenu(menu);
        if (!record || item >= record->items.size())
            return {};
        return MenuItemRef{record, item};
    }
    return FindByCommand(menu, item, 0);
}

}  // namespace host::win
