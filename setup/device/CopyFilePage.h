// The sixth page: copies every ticked database and the fonts it requires to the chosen
// storage, with a bar for the current file and one for all, and a Cancel of its own.
#pragma once

#include <string>
#include <vector>

#include "setup/app/SetupPage.h"
#include "setup/app/FileProgress.h"
#include "setup/app/WizardWork.h"
#include "setup/catalogue/SetupComponent.h"
#include "setup/device/CopyPlan.h"

class DeviceCopyBatch;

class CCopyFilePage : public CSetupPage, public CWizardWork {
public:
    CCopyFilePage();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void StopWork() override { m_progress.cancelRequested = true; }

private:
    void OnCopy();
    void OnCancel() override;
    // Adds the file to the batch.
    bool CopyOne(const PlannedCopy& file, DeviceCopyBatch& batch);
    // Commits the batch and reports the files that took their final names. The batch holds
    // the first of `files`, in order: each was added once all before it were.
    bool Commit(DeviceCopyBatch& batch, const std::vector<PlannedCopy>& files);
    static int CopyProgress(int percent, void* context);

    bool m_running = false;
    bool m_failed = false;
    std::u16string m_failure;  // what the failure message says
    FileProgress m_progress;
};
