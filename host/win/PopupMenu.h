// The window that shows a tracked popup menu, and the item rectangles of the menu shown.
#pragma once

#include "host/win/Menus.h"

namespace host::win {

inline constexpr const char16_t* kPopupMenuClass = u"#32768";

LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace host::win

// The screen rectangle of an item of the popup menu being tracked; FALSE when that menu
// is not shown or has no such item.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, RECT* rect);
