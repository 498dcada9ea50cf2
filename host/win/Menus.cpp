// The menu building and item-state calls over the menu records.
#include "host/win/Menus.h"

#include <algorithm>

#include "host/win/MenuTable.h"
#include "host/win/WinUser.h"

using namespace host::win;

namespace {

// Bits in neither mask are dropped when an item is made: MF_BYPOSITION only steers the insert, and
// MF_POPUP lives on as a non-null submenu handle.
constexpr UINT kTypeFlags = MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MFT_RADIOCHECK;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Doubles as the failure result and as the append position, which InsertMenuW cuts down to the
// item count.
constexpr UINT kNoItem = 0xFFFFFFFFu;

// MFT_STRING is 0 and can't be tested for, so text is the absence of the other three kinds; break
// and radio bits don't matter.
bool IsTextType(UINT type) { return !(type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)); }

// The item that the append and insert calls describe, or false when the flags name a
// submenu that does not exist.
bool MakeItem(UINT flags, UINT_PTR newItem, LPCWSTR text, MenuItem* out)
{
    out->type = flags & kTypeFlags;
    out->state = flags & kStateFlags;
    // A popup item keeps id 0; its handle must already have a record, so submenus are created
    // before they are attached.
    if (flags & MF_POPUP) {
        out->submenu = HMENU(static_cast<std::uint32_t>(newItem));
        if (!FindMenu(out->submenu))
            return false;
    } else {
        out->id = static_cast<UINT>(newItem);
    }
    // The pointer is stored as a number and never read here, so an owner-drawn item may pass any
    // pointer-sized value.
    if (out->type & MF_OWNERDRAW)
        out->data = reinterpret_cast<ULONG_PTR>(text);
    else if (IsTextType(out->type) && text)
        out->text = text;
    return true;
}

bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

// Copies the item's text the way the item-info call reports it: the length in cch, and
// the text cut to the buffer when one is given.
void ReportText(const MenuItem& item, MENUITEMINFOW* info)
{
    // For "Open" with cch 3, the buffer gets "Op" and a 0, and cch becomes 4. The length leaves
    // out the ending 0, and a caller reusing the record must set cch again.
    UINT length = static_cast<UINT>(item.text.size());
    if (info->dwTypeData && info->cch > 0) {
        UINT n = std::min(length, info->cch - 1);
        std::copy_n(item.text.begin(), n, info->dwTypeData);
        info->dwTypeData[n] = 0;
    }
    info->cch = length;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(); }

HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu)
{
    // EraseMenuTree ignores an unknown handle silently, so the error has to be raised here.
    if (!FindMenu(menu))
        return Fail(ERROR_INVALID_HANDLE);
    EraseMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int position)
{
    // A negative position turns into a huge unsigned one, -1 into 0xFFFFFFFF, and finds no item.
    MenuItemRef ref = FindMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return position >= 0 && ref.menu ? ref.item()->submenu : HMENU();
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* record = FindMenu(menu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuItemRef ref = FindMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (position < 0 || !ref.menu || ref.item()->submenu)
        return kNoItem;
    return ref.item()->id;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR newItem, LPCWSTR text)
{
    return InsertMenuW(menu, kNoItem, flags | MF_BYPOSITION, newItem, text);
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR text)
{
    MenuRecord* record = FindMenu(menu);
    if (!record)
        return Fail(ERROR_INVALID_HANDLE);
    MenuItem item;
    // Stops a menu from holding itself directly; longer cycles are left to the depth bound of the
    // table's walks.
    if (!MakeItem(flags, newItem, text, &item) || item.submenu == menu)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & MF_BYPOSITION) {
        std::size_t at = std::min<std::size_t>(position, record->items.size());
        record->items.insert(record->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    // The command may be found in a submenu; the new item then goes in before it there, not into
    // `menu` itself.
    MenuItemRef ref = FindMenuItem(menu, position, MF_BYCOMMAND);
    if (!ref.menu)
        return Fail(ERROR_INVALID_PARAMETER);
    ref.menu->items.insert(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index), std::move(item));
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRef ref = FindMenuItem(menu, position, flags);
    if (!ref.menu)
        return Fail(ERROR_INVALID_PARAMETER);
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRef ref = FindMenuItem(menu, position, flags);
    if (!ref.menu)
        return Fail(ERROR_INVALID_PARAMETER);
    // The handle is copied first because erasing the item ends the life of what ref.item() points
    // to. Only a lookup by position can yield a popup here, since the search by command descends
    // into popups without matching them.
    HMENU submenu = ref.item()->submenu;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    if (submenu)
        EraseMenuTree(submenu);
    return TRUE;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* found = FindMenuItem(menu, item, flags).item();
    if (!found)
        return kNoItem;
    // MFS_GRAYED covers both the grayed and the disabled bit, so they change together. State
    // 0x0009 with MF_ENABLED returns 0x0001 and leaves 0x0008, still checked.
    DWORD previous = found->state & MFS_GRAYED;
    found->state = (found->state & ~MFS_GRAYED) | (flags & MFS_GRAYED);
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuItem* found = FindMenuItem(menu, item, flags).item();
    if (!found)
        return kNoItem;
    DWORD previous = found->state & MF_CHECKED;
    found->state = (found->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItem* found = FindMenuItem(menu, item, flags).item();
    if (!found)
        return kNoItem;
    UINT bits = found->type | found->state;
    // A popup with three items and no other bits gives 0x0310. The cut to 0xFF keeps higher bits,
    // such as MF_DEFAULT, from mixing with the count.
    if (MenuRecord* submenu = FindMenu(found->submenu))
        return (static_cast<UINT>(submenu->items.size()) << 8) | ((bits | MF_POPUP) & 0xFF);
    return bits;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info)
{
    if (!info || info->cbSize != sizeof(MENUITEMINFOW))
        return Fail(ERROR_INVALID_PARAMETER);
    MenuItem* found = FindMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND).item();
    if (!found)
        return Fail(ERROR_INVALID_PARAMETER);
    if (info->fMask & MIIM_STATE)
        info->fState = found->state;
    if (info->fMask & MIIM_ID)
        info->wID = found->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = found->submenu;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = found->data;
    if (info->fMask & MIIM_TYPE)
        info->fType = found->type;
    // Asking for the type brings the text too; for other kinds of item, cch and the buffer stay
    // untouched.
    if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && IsTextType(found->type))
        ReportText(*found, info);
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    if (!info || info->cbSize != sizeof(MENUITEMINFOW))
        return Fail(ERROR_INVALID_PARAMETER);
    MenuItem* found = FindMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND).item();
    if (!found)
        return Fail(ERROR_INVALID_PARAMETER);
    // Checked before the first write, so a refused call leaves the item unchanged. A null submenu
    // is accepted and makes the item a plain command; the former submenu's record is not erased.
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && (!FindMenu(info->hSubMenu) || info->hSubMenu == menu))
        return Fail(ERROR_INVALID_PARAMETER);
    // Replaces all state bits, where EnableMenuItem and CheckMenuItem change only their own.
    if (info->fMask & MIIM_STATE)
        found->state = info->fState;
    if (info->fMask & MIIM_ID)
        found->id = info->wID;
    if (info->fMask & MIIM_SUBMENU)
        found->submenu = info->hSubMenu;
    if (info->fMask & MIIM_DATA)
        found->data = info->dwItemData;
    // Must precede the text step, which tests the new type: a separator turned into a string takes
    // its label in the same call.
    if (info->fMask & MIIM_TYPE)
        found->type = info->fType;
    // MIIM_TYPE alone also rewrites the label, and a null dwTypeData empties it. The text is read
    // up to its ending 0; cch is not consulted.
    if ((info->fMask & (MIIM_TYPE | MIIM_STRING)) && IsTextType(found->type))
        found->text = info->dwTypeData ? info->dwTypeData : u"";
    return TRUE;
}
