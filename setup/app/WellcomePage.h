// The wizard's first page: the welcome text, "Start" and "Exit", and the web-site button.
#pragma once

#include "setup/app/SetupPage.h"

class CWellcomePage : public CSetupPage {
public:
    CWellcomePage();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
