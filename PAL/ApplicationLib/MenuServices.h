// The Palm-style menu calls on the menu of the active form: the form window answers its
// menu handle, which the form's menu bar supplies.
#pragma once

#include "PAL/system/PalTypes.h"
#include "host/win/Menus.h"

HMENU MenuGetActiveMenu();
// Inserts command `id` before the item with command positionId (through the submenus);
// the text "-" makes a separator. Nothing happens when the form has no menu. Always 0.
u16 MenuAddItem(u16 positionId, u16 id, char cmd, const char* text);
// Sets every state bit of the item, so that it shows disabled; true.
bool MenuDisableItem(u16 itemId);
// Clears the item's state: enabled and unchecked; true.
bool MenuEnableItem(u16 itemId);
