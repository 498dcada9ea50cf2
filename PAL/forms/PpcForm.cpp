/*
 * Carries out the Pocket PC behaviour that the CPpcForm template forwards from a form's virtual
 * methods. Which parts act depends on the options: an ID of 0 turns the list, combo or OK handling
 * off.
 */
#include "PAL/forms/PpcForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/SelectEvents.h"
#include "PAL/forms/LayoutForm.h"
#include "PAL/forms/ListRows.h"
#include "host/classlib/DataExchange.h"
#include "host/win/WinUser.h"

CPpcFormParts::CPpcFormParts(CPALForm* form, const PpcFormOptions& options)
    : m_form(form), m_options(options), m_menuBar(form, options.barID)
{
}

BOOL CPpcFormParts::Create()
{
    m_menuBar.CreateOnOwner(m_options.menuID);
    // TRUE from OnInitDialog lets the dialog manager give the first control the focus; FALSE
    // leaves the focus alone.
    return m_options.dialogLayout ? TRUE : FALSE;
}

void CPpcFormParts::BindTitle(CDataExchange* dx)
{
    // Binding is skipped for a dialog without the title control, as there would be no window to
    // attach.
    if (m_form->GetDlgItem(kFormTitleControlID))
        DDX_Control(dx, kFormTitleControlID, m_title);
}

void CPpcFormParts::LayOut()
{
    if (m_options.dialogLayout)
        LayOutDialogForm(m_form->m_hWnd);
}

bool CPpcFormParts::TakeOK()
{
    if (!m_options.okButtonID)
        return false;
    if (HWND ok = m_form->GetDlgItem(m_options.okButtonID))
        CtlHitControl(ok);
    // Once a button is configured OK counts as taken, even when the dialog has no such control.
    return true;
}

bool CPpcFormParts::TakeSelectionChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    // LBN_SELCHANGE has the same value as CBN_SELCHANGE, so this one test admits list boxes too;
    // the control's ID tells them apart below.
    if (message != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE)
        return false;
    const u16 id = LOWORD(wParam);
    HWND control(static_cast<std::uint32_t>(lParam));
    PalEvent event;
    if (m_options.listID && id == m_options.listID)
        event = MakeListSelectEvent(id, control, static_cast<i16>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    else if (m_options.comboID && id == m_options.comboID)
        event = MakePopSelectEvent(m_options.comboEventID, control, id, ComboSelection(control));
    else
        return false;
    m_form->DispatchEvent(&event);
    return true;
}
