// The last page: hands the ticked applications over and writes the default preferences as
// soon as it is shown, then thanks the person and offers the web site and the support address.
#pragma once

#include <string>

#include "setup/app/SetupPage.h"
#include "setup/app/SetupIds.h"
#include "setup/pages/LinkText.h"

class CFinishPage : public CSetupPage {
public:
    CFinishPage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnPostInstall();
    // The product paragraph, after what this run installed once that is known.
    void ShowProductText(const std::u16string& text);

    CLinkText m_mailLink{IDC_MAIL_LINK};
};
