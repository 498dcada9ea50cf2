// The menu calls of the system services over the platform's menus.
#include "PAL/ApplicationLib/MenuServices.h"
#include "PAL/ApplicationLib/PalEvent.h"

#include <cstring>
#include <string>

#include "PAL/drawing/DrawState.h"
#include "PAL/system/NarrowText.h"
#include "host/win/WinUser.h"

namespace {

void SetItemState(u16 itemId, UINT state)
{
    MENUITEMINFOW info;
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = state;
    // FALSE makes itemId a command id, not a position. The mask limits the change to the state, so
    // the text stays.
    SetMenuItemInfoW(MenuGetActiveMenu(), itemId, FALSE, &info);
}

}  // namespace

HMENU MenuGetActiveMenu()
{
    HWND form = FrmGetActiveForm();
    if (!form)
        return HMENU();
    // The form's window procedure answers this message with the id of its menu handle.
    return HMENU(static_cast<std::uint32_t>(SendMessageW(form, kMenuHandleMessage, 0, 0)));
}

u16 MenuAddItem(u16 positionId, u16 id, char, const char* text)
{
    HMENU menu = MenuGetActiveMenu();
    if (!IsMenu(menu))
        return 0;
    bool separator = text && std::strcmp(text, "-") == 0;
    std::u16string label = separator ? std::u16string() : WidenText(text);
    // By command, the new item lands before the one whose id is positionId.
    InsertMenuW(menu, positionId, MF_BYCOMMAND | (separator ? MF_SEPARATOR : MF_STRING), id, label.c_str());
    return 0;
}

bool MenuDisableItem(u16 itemId)
{
    // The whole state is replaced, so a check mark set earlier is not brought back by
    // MenuEnableItem.
    SetItemState(itemId, 0xFFFFFFFFu);
    return true;
}

bool MenuEnableItem(u16 itemId)
{
    SetItemState(itemId, 0);
    return true;
}
