/*
 * Runs the wizard's first page. Activation hides Back and relabels the sheet's shared buttons as
 * Start and Exit, and leaving by Next shows Back again and restores its own caption. A click on
 * the web-site button is handled here and goes no further.
 */
#include "setup/app/WellcomePage.h"

#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/DesktopOpener.h"

CWellcomePage::CWellcomePage() : CSetupPage(IDD_WELCOME) {}

BOOL CWellcomePage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleWelcome);
    sheet->SetWizardButtons(PSWIZB_NEXT);
    ShowItem(*sheet, ID_WIZBACK, false);
    SetItemText(*sheet, ID_WIZNEXT, u"Start");
    SetItemText(*sheet, IDCANCEL, u"Exit");
    sheet->AcceptDefault();
    return CPropertyPage::OnSetActive();
}

LRESULT CWellcomePage::OnWizardNext()
{
    CFitwellSheed* sheet = SheetOf(*this);
    // The buttons belong to the sheet, not to this page, so these changes would otherwise carry
    // over to the next one.
    ShowItem(*sheet, ID_WIZBACK, true);
    SetItemText(*sheet, ID_WIZNEXT, u"Next>");
    return CPropertyPage::OnWizardNext();
}

BOOL CWellcomePage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_WEBSITE && HIWORD(wParam) == BN_CLICKED) {
        OpenAddressOrSay(m_hWnd, kWebSite);
        *result = 0;
        return TRUE;
    }
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
