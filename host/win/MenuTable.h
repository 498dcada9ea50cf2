// The window manager's menu records: one per menu handle, each a list of items, and the
// lookup of an item by position or (through submenus too) by command.
#pragma once

#include <string>
#include <vector>

#include "host/win/Menus.h"

namespace host::win {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_ bits
    UINT state = 0;          // MFS_ bits
    UINT id = 0;
    HMENU submenu;
    std::u16string text;
    ULONG_PTR data = 0;
};

struct MenuRecord {
    std::vector<MenuItem> items;
};

HMENU NewMenu();
MenuRecord* FindMenu(HMENU menu);
// Forgets the record of `menu` and of every submenu below it.
void EraseMenuTree(HMENU menu);

// Where an item lives: its menu and index there.
struct MenuItemRef {
    MenuRecord* menu = nullptr;
    std::size_t index = 0;
    MenuItem* item() const { return menu ? &menu->items[index] : nullptr; }
};

// MF_BYPOSITION: the position in `menu`; MF_BYCOMMAND: the first item with that command,
// searched depth first through the submenus.
MenuItemRef FindMenuItem(HMENU menu, UINT item, UINT flags);

}  // namespace host::win
