/*
 * Attaches the banner once the page's dialog exists, then keeps it as wide as the page on each
 * WM_SIZE without changing its height.
 */
#include "setup/app/SetupPage.h"

BOOL CSetupPage::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    m_banner.Attach(*this);
    return result;
}

BOOL CSetupPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A size message that arrives before OnInitDialog has attached the banner is passed straight
    // on.
    if (message == WM_SIZE && m_banner.m_hWnd) {
        RECT banner;
        ::GetWindowRect(m_banner.m_hWnd, &banner);
        ::MoveWindow(m_banner.m_hWnd, 0, 0, LOWORD(lParam), banner.bottom - banner.top, TRUE);
    }
    return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}
