// What the combo box offers beyond its messages: its edit part holds the keyboard focus
// on its behalf, so code that asks which control has the focus asks through here.
#pragma once

#include "host/win/WinTypes.h"

namespace host::win {

// The control id of a combo box's edit part and of its drop-down list, as on the platform.
constexpr UINT kComboEditID = 1001;
constexpr UINT kComboListID = 1000;

// The combo box whose edit part `hwnd` is, or null.
HWND ComboBoxOfEdit(HWND hwnd);
// The control that has the keyboard focus: the combo box when the focus is in its edit
// part, else the focus window itself (null when none has it).
HWND FocusedControl();

}  // namespace host::win
