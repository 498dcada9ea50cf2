/*
 * Reaches a form's controls by id for the preference forms; a control that is not found is
 * skipped, or reads as unchecked.
 */
#include "reader/prefs/PrefsControls.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "host/win/WinUser.h"

void FillList(HWND form, u16 listID, const char16_t* const* rows, u16 count)
{
    HWND list = FrmGetObjectPtr(form, FrmGetObjectIndex(form, listID));
    if (!list)
        return;
    // Emptied first, so that filling again does not repeat the rows.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (u16 i = 0; i < count; ++i)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i]));
}

// The result is exactly 0 or 1, so the forms can compare it with a stored setting.
u8 IsChecked(HWND form, u16 checkBoxID)
{
    HWND box = FrmGetObjectPtr(form, FrmGetObjectIndex(form, checkBoxID));
    return box && CtlGetValue(box) ? 1 : 0;
}

void SetChecked(HWND form, u16 checkBoxID, u8 checked)
{
    if (HWND box = FrmGetObjectPtr(form, FrmGetObjectIndex(form, checkBoxID)))
        CtlSetValue(box, checked ? 1 : 0);
}

bool IsSelectOf(const PalEvent* event, u16 controlID)
{
    return event->eType == ctlSelectEvent && event->data.ctlSelect.controlID == controlID;
}
