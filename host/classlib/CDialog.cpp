/*
 * Makes windows from dialog templates and runs them modelessly or in a modal loop. Both ways pass
 * through CreateIndirect, which ties the object to its window during creation, so that AfxDlgProc
 * can find it by handle and hand WM_INITDIALOG to OnInitDialog. OK and Cancel commands go from
 * OnWndMsg to OnOK or OnCancel and on to EndDialog, which ends the loop whose result DoModal
 * returns.
 */
#include "host/classlib/CDialog.h"

#include "host/classlib/CWinThread.h"
#include "host/res/Resources.h"
#include "host/win/DialogTesting.h"

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

LPCVOID CDialog::FindTemplate() const
{
    CWinApp* app = AfxGetApp();
    HMODULE module = app ? app->m_hInstance : HMODULE();
    LPCWSTR name = m_lpszTemplateName ? m_lpszTemplateName : MAKEINTRESOURCEW(static_cast<WORD>(m_nIDTemplate));
    HRSRC found = FindResourceW(module, name, RT_DIALOG());
    if (!found)
        return nullptr;
    return LockResource(LoadResource(module, found));
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // FindTemplate prefers a name to an id, so a name kept from the constructor would hide the id
    // given here.
    m_lpszTemplateName = nullptr;
    LPCVOID dialogTemplate = FindTemplate();
    return dialogTemplate ? CreateIndirect(dialogTemplate, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCVOID dialogTemplate, CWnd* parent)
{
    // A null parent keeps the one already set, which DoModal relies on.
    if (parent)
        m_pParentWnd = parent;
    CWinApp* app = AfxGetApp();
    AfxHookWindowCreate(this);
    HWND hwnd = CreateDialogIndirectParamW(app ? app->m_hInstance : HINSTANCE(), dialogTemplate,
                                           m_pParentWnd ? m_pParentWnd->m_hWnd : HWND(), AfxDlgProc, 0);
    AfxHookWindowCreate(nullptr);
    return hwnd && m_hWnd == hwnd ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal()
{
    LPCVOID dialogTemplate = FindTemplate();
    if (!dialogTemplate)
        return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : GetActiveWindow();
    // An owner that was already disabled stays so afterwards; otherwise a nested dialog would wake
    // a window that an outer one holds disabled.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    CWnd* savedParent = m_pParentWnd;
    INT_PTR result = -1;
    if (CreateIndirect(dialogTemplate, nullptr)) {
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        host::win::CallModalDialogHook(m_hWnd);
        result = RunModalLoop(0);
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    }
    // The owner must be enabled and active before the dialog is destroyed, or the activation could
    // pass to another window.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    if (m_hWnd)
        DestroyWindow();
    m_pParentWnd = savedParent;
    return result;
}

void CDialog::EndDialog(int result)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(result);
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Field values that fail the exchange keep the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd || (static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)) & WS_CHILD))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // From a control only a click counts, so other notifications of a button with the id IDOK do
    // not close the dialog.
    if (message == WM_COMMAND && (lParam == 0 || HIWORD(wParam) == BN_CLICKED)) {
        if (LOWORD(wParam) == IDOK) {
            OnOK();
            *result = 0;
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            *result = 0;
            return TRUE;
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
