// Small helpers the preference forms share over the active form's controls.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

// Empties the drop-down list and adds the rows in order.
void FillList(HWND form, u16 listID, const char16_t* const* rows, u16 count);
u8 IsChecked(HWND form, u16 checkBoxID);
void SetChecked(HWND form, u16 checkBoxID, u8 checked);
// A push of control id, as the form's event handlers see one.
bool IsSelectOf(const PalEvent* event, u16 controlID);
