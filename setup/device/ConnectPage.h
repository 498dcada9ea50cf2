// The second page: connects to the handheld by itself as soon as it is shown, and lets the
// person cancel, retry or drop the connection, which stays open to the end of the run.
#pragma once

#include "setup/app/SetupPage.h"
#include "setup/app/WizardWork.h"

class CConnectPage : public CSetupPage, public CWizardWork {
public:
    CConnectPage();
    ~CConnectPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void StopWork() override { m_cancelRequested = true; }

    bool Connected() const { return m_connected; }

private:
    void OnAutoConnect();
    void OnPressNext();
    void ToggleConnection();
    static int Progress(int percent, void* context);

    bool m_autoAdvance = true;
    bool m_connected = false;
    bool m_connecting = false;
    bool m_cancelRequested = false;
};
