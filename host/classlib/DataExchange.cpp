/*
 * Moves values between a dialog's controls and variables in the direction m_bSaveAndValidate
 * gives: true reads the control, false writes it.
 */
#include "host/classlib/DataExchange.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Later exchanges find the control attached and leave it alone.
    if (control.m_hWnd)
        return;
    if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd))
        dx->m_bFailed = true;
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->m_pDlgWnd->GetDlgItem(id);
    if (!control) {
        // The failure is only recorded; the exchanges after it still run, and UpdateData then
        // returns FALSE.
        dx->m_bFailed = true;
        return;
    }
    if (dx->m_bSaveAndValidate) {
        int length = GetWindowTextLengthW(control);
        GetWindowTextW(control, value.GetBuffer(length + 1), length + 1);
        value.ReleaseBuffer();
    } else {
        SetWindowTextW(control, value);
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->m_pDlgWnd->GetDlgItem(id);
    if (!control) {
        dx->m_bFailed = true;
        return;
    }
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
