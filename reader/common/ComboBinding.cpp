/*
 * Copies a u16 between a form's field and the selected row of a drop-down list, looking the
 * control up afresh on each call in whichever form is active at that moment.
 */
#include "reader/common/ComboBinding.h"

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawState.h"
#include "host/win/WinUser.h"

namespace {

HWND ActiveFormControl(u16 controlID)
{
    HWND form = FrmGetActiveForm();
    return form ? FrmGetObjectPtr(form, FrmGetObjectIndex(form, controlID)) : HWND();
}

}  // namespace

CComboBinding::CComboBinding(u16* field, u16 controlID, u16 secondID)
    : m_field(field), m_controlID(controlID), m_secondID(secondID)
{
}

void CComboBinding::Load()
{
    if (HWND control = ActiveFormControl(m_controlID))
        SendMessageW(control, CB_SETCURSEL, *m_field, 0);
}

void CComboBinding::Save()
{
    HWND control = ActiveFormControl(m_controlID);
    if (!control)
        return;
    const LRESULT row = SendMessageW(control, CB_GETCURSEL, 0, 0);
    // CB_ERR is -1, which the cast would turn into 65535, so it is ruled out first.
    if (row != CB_ERR)
        *m_field = static_cast<u16>(row);
}
