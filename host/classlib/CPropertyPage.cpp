/*
 * Turns the sheet's notifications into virtual calls and hands the page's answer back as the
 * message result. The default answers accept activation and let the wizard move to the
 * neighbouring page. Measuring is separate: it reads the dialog resource without a window, so the
 * sheet can be sized before its pages are created.
 */
#include "host/classlib/CPropertyPage.h"

#include "host/classlib/CPropertySheet.h"
#include "host/res/DialogTemplate.h"
#include "host/res/Resources.h"

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId) {}

BOOL CPropertyPage::GetTemplateSize(int* width, int* height) const
{
    LPCVOID data = FindTemplate();
    host::res::DialogTemplate t;
    if (!data || !host::res::ParseDialogTemplate(data, host::res::ResourceDataSize(data), &t))
        return FALSE;
    // The template is measured in dialog units, so the conversion must come before the size is
    // copied out.
    host::res::ToPixels(&t);
    *width = t.cx;
    *height = t.cy;
    return TRUE;
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY && lParam) {
        const auto* notify = reinterpret_cast<const PSHNOTIFY*>(lParam);
        // Only the page's own sheet is heard here; notifications from the page's controls go on to
        // CDialog.
        if (m_pSheet && notify->hdr.hwndFrom == m_pSheet->m_hWnd) {
            switch (notify->hdr.code) {
            // A refusal becomes -1, the value the sheet's SetActivePage tests for.
            case PSN_SETACTIVE:
                *result = OnSetActive() ? 0 : -1;
                return TRUE;
            case PSN_WIZBACK:
                *result = OnWizardBack();
                return TRUE;
            case PSN_WIZNEXT:
                *result = OnWizardNext();
                return TRUE;
            default:
                break;
            }
        }
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}
