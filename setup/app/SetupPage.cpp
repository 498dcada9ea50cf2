#include "setup/app/SetupPage.h"

BOOL CSetupPage::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    m_banner.Attach(*this);
    return result;
}
