// The installer's wizard: the seven pages in order, the catalogue they share, and the rule
// that long work never nests: while a page works, the wizard's buttons first stop the work
// and act once it has ended.
#pragma once

#include <vector>

#include "host/classlib/CPropertySheet.h"
#include "setup/app/SetupOptions.h"
#include "setup/app/WellcomePage.h"
#include "setup/app/WizardWork.h"
#include "setup/catalogue/Catalogue.h"
#include "setup/catalogue/ScanFilePage.h"
#include "setup/catalogue/SelectFilePage.h"
#include "setup/device/ConnectPage.h"
#include "setup/device/CopyFilePage.h"
#include "setup/pages/FinishPage.h"
#include "setup/pages/InstallReport.h"
#include "setup/pages/SelectStoragePage.h"

class CFitwellSheed : public CPropertySheet {
public:
    explicit CFitwellSheed(SetupOptions options);

    Catalogue m_catalogue;
    // What the last scan could not use, for the person to be told.
    ScanReport m_scanReport;
    int scanned = 0;

    const SetupOptions& Options() const { return m_options; }
    const SetupComponent* FindComponent(int kind, const std::string& name) const;
    CSelectFilePage& SelectPage() { return m_select; }
    CSelectStoragePage& StoragePage() { return m_storage; }

    // A page starts long work; false when other work runs (it is asked to stop, and the
    // caller's message is posted again once it has ended).
    bool BeginWork(CWizardWork* work, HWND again, UINT message);
    void EndWork();
    bool Working() const { return m_work != nullptr; }

    // With --yes: a page that offers going on presses Next itself; a page that cannot go on
    // ends the run as failed, the reason (one sentence, when the page has not shown it) said
    // on standard error.
    void AcceptDefault();
    void Fail(const std::string& reason = {});
    // Whether every chosen file was installed: the copy and the hand-over both succeeded.
    void NoteInstalled(bool copied) { m_copied = copied; }
    // The finish page has handed everything over (or not): the run has reached its end.
    void NoteHandedOver(bool handedOver)
    {
        m_finished = true;
        m_handedOver = handedOver;
    }
    // Every chosen file was installed, and something was chosen: a run that installs nothing
    // has not done what setup is run for.
    bool AllInstalled() const
    {
        return !m_failed && m_finished && m_copied && m_handedOver && m_report.InstalledAnything();
    }
    // What this run has installed so far, for the finish page.
    InstallReport& Report() { return m_report; }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct Deferred {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    SetupOptions m_options;
    CWellcomePage m_welcome;
    CConnectPage m_connect;
    CScanFilePage m_scan;
    CSelectFilePage m_select;
    CSelectStoragePage m_storage;
    CCopyFilePage m_copy;
    CFinishPage m_finish;
    CWizardWork* m_work = nullptr;
    std::vector<Deferred> m_deferred;
    bool m_failed = false;
    bool m_finished = false;
    bool m_copied = true;  // nothing to copy is nothing failed
    bool m_handedOver = false;
    InstallReport m_report;
};

// The sheet a page belongs to.
CFitwellSheed* SheetOf(const CPropertyPage& page);
