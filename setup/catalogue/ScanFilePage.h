// The third page: builds the catalogue from setup.xml and the database files below the
// installer's folder, with a bar for the current file and one for all, Cancel and Rescan.
#pragma once

#include "setup/app/SetupPage.h"
#include "setup/app/FileProgress.h"
#include "setup/app/WizardWork.h"

class CScanFilePage : public CSetupPage, public CWizardWork {
public:
    CScanFilePage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void StopWork() override { m_progress.cancelRequested = true; }

private:
    void OnScan();
    void OnCancelOrRescan();
    static int Progress(int percent, void* context);

    bool m_scanning = false;   // the page shows a scan under way
    bool m_running = false;    // OnScan is on the stack
    bool m_rescanPending = false;
    FileProgress m_progress;
};
