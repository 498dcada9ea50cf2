/*
 * Copies the ticked databases and their fonts while the page stays responsive. Showing the page
 * posts WM_COPY_FILES, whose handler OnCopy plans the files, adds them one after another to a
 * single DeviceCopyBatch, commits whenever enough bytes are pending, and commits once more at the
 * end. Stopping works through one flag, m_progress.cancelRequested, set while the copy pumps
 * messages and read before each file. m_failed and m_failure keep the first failure for the
 * message box, and the outcome decides which way the wizard moves.
 */
#include "setup/device/CopyFilePage.h"

#include <cstdio>

#include "host/sys/DeviceFolder.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/device/CopyFailure.h"
#include "setup/device/DeviceCopy.h"

CCopyFilePage::CCopyFilePage() : CSetupPage(IDD_COPY), m_progress(IDC_COPY_FILE, IDC_COPY_CURRENT_BAR, IDC_COPY_ALL_BAR) {}

BOOL CCopyFilePage::OnInitDialog()
{
    BOOL result = CSetupPage::OnInitDialog();
    m_progress.Init(*this);
    return result;
}

BOOL CCopyFilePage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleCopy);
    sheet->SetWizardButtons(PSWIZB_BACK);
    SetItemText(*sheet, IDCANCEL, u"Exit");
    EnableItem(*sheet, IDCANCEL, false);
    // Posted rather than called, so that the page's activation returns before the long copy
    // begins.
    PostMessage(WM_COPY_FILES);
    return CPropertyPage::OnSetActive();
}

// `context` is the page itself, handed to the batch by CopyOne together with this function.
int CCopyFilePage::CopyProgress(int percent, void* context)
{
    auto* page = static_cast<CCopyFilePage*>(context);
    return page->m_progress.Report(percent);
}

bool CCopyFilePage::CopyOne(const PlannedCopy& file, DeviceCopyBatch& batch)
{
    const SetupComponent& record = *file.record;
    m_progress.BeginFile(record.name, record.size);
    // An empty destination fails here, before the batch opens or creates anything for it.
    if (file.destination.empty() ||
        !batch.Add(record.sourceFolder, record.file, file.destination, file.destinationHash, CopyProgress, this)) {
        // Put into words at once: the commit that still follows in OnCopy may replace the batch's
        // last error.
        m_failure = CopyFailureText(record.name, record.sourceFolder, record.file, file.destination, batch.LastError(),
                                    batch.SourceCut());
        return false;
    }
    m_progress.EndFile();
    return true;
}

bool CCopyFilePage::Commit(DeviceCopyBatch& batch, const std::vector<PlannedCopy>& files)
{
    const bool committed = batch.Commit();
    std::vector<std::string>& copied = SheetOf(*this)->Report().copied;
    copied.reserve(batch.Committed());
    // Committed() counts over the batch's whole life, and `copied` was emptied before the batch
    // began, so the two run in step. With 3 names reported and 5 files committed, files[3] and
    // files[4] are added. Files named before a commit failed are reported too.
    while (copied.size() < batch.Committed())
        copied.push_back(files[copied.size()].record->name);
    // The first failure is the one told; a commit after it only keeps what was whole.
    if (!committed && !m_failed) {
        // A failed commit left at least one file unnamed, so the index is within the plan. It is
        // the file whose naming failed, or the first one pending when the flush did.
        const PlannedCopy& file = files[batch.Committed()];
        const SetupComponent& record = *file.record;
        m_failure = CopyFailureText(record.name, record.sourceFolder, record.file, file.destination, batch.LastError());
    }
    return committed;
}

void CCopyFilePage::OnCopy()
{
    CFitwellSheed* sheet = SheetOf(*this);
    // The copy pumps messages, so another WM_COPY_FILES can arrive in the middle of it; m_running
    // turns that one away.
    if (m_running || !sheet->BeginWork(this, m_hWnd, WM_COPY_FILES))
        return;
    m_running = true;
    // Cleared before the drain, so that a Cancel clicked as the page came up is honoured.
    m_failed = false;
    m_progress.cancelRequested = false;
    EnableItem(*sheet, ID_WIZBACK, false);
    ShowItem(*this, IDC_STOP_BUTTON, true);
    DrainPendingMessages();

    const std::string storage = host::sys::ToUtf8(sheet->StoragePage().StorageName());
    const CopyPlan plan = PlanCopies(sheet->m_catalogue, sheet->SelectPage().TickedItems(IDC_DATABASES_LIST), storage);
    for (const std::string& clash : plan.clashes)
        std::fprintf(stderr, "setup: %s\n", clash.c_str());
    m_progress.Start(plan.totalSize);
    InstallReport& report = sheet->Report();
    report.storage = host::sys::FromUtf8(storage);
    report.copied.clear();
    // Clashes are only reported: they do not set m_failed, so the copy can still succeed.
    report.notCopied = plan.clashes;
    {
        // The scope ends the batch, and its deferred flushes with it, before the message box below
        // waits for an answer.
        DeviceCopyBatch batch;
        for (const PlannedCopy& file : plan.files) {
            // The order matters: a stop is seen before a file is begun, and the pending bytes are
            // compared only once the file is whole in the batch.
            if (m_progress.cancelRequested || !CopyOne(file, batch) ||
                (batch.PendingBytes() >= kDeviceCopyCommitBytes && !Commit(batch, plan.files))) {
                // Set before the last commit, so that a failure there does not overwrite the
                // message of this one.
                m_failed = true;
                break;
            }
        }
        // The files copied whole before a stop stay on the device, as the ones committed before.
        if (!Commit(batch, plan.files))
            m_failed = true;
    }
    m_running = false;
    sheet->EndWork();
    if (!m_failed) {
        sheet->NoteInstalled(true);
        EnableItem(*sheet, IDCANCEL, true);
        sheet->PressButton(PSBTN_NEXT);
        return;
    }
    sheet->NoteInstalled(false);
    m_progress.Reset();
    EnableItem(*sheet, ID_WIZBACK, true);
    EnableItem(*sheet, IDCANCEL, true);
    ShowItem(*this, IDC_STOP_BUTTON, false);
    SetItemText(*this, IDC_COPY_FILE, u"Files are not copied!");
    // A cancel, or the program closing, stopped the copy: nothing failed that a box could explain.
    if (m_progress.cancelRequested || QuitIsWaiting())
        return;
    ::MessageBoxW(m_hWnd, m_failure.c_str(), u"Copying File Error", MB_OK | MB_ICONHAND);
    if (sheet->Options().acceptDefaults)
        sheet->Fail();
    else
        sheet->PressButton(PSBTN_BACK);
}

// Reached from within OnCopy's own message pumping while a copy runs, so it only asks; OnCopy then
// unwinds by itself.
void CCopyFilePage::OnCancel()
{
    m_progress.cancelRequested = true;
    CFitwellSheed* sheet = SheetOf(*this);
    EnableItem(*sheet, IDCANCEL, true);
    EnableItem(*sheet, ID_WIZBACK, true);
    ShowItem(*this, IDC_STOP_BUTTON, false);
}

BOOL CCopyFilePage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COPY_FILES) {
        OnCopy();
        *result = 0;
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_STOP_BUTTON && HIWORD(wParam) == BN_CLICKED) {
        OnCancel();
        *result = 0;
        return TRUE;
    }
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
