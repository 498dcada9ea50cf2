/*
 * Runs the scan as one posted message: activation or the Rescan button posts WM_SCAN_FILES, and
 * OnScan fills the sheet's catalogue first from setup.xml, then from the database files whose
 * embedded description is accepted. Messages are pumped while OnScan is on the stack, so clicks
 * and further scan requests can reach the page in the middle of a scan. They steer it through
 * flags: cancelRequested ends the loop between files, and m_running keeps a second scan from
 * nesting in the first. A scan that was not cancelled writes its report to stderr and presses
 * Next.
 */
#include "setup/catalogue/ScanFilePage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "host/sys/DeviceFolder.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/UnnamedComponents.h"

CScanFilePage::CScanFilePage() : CSetupPage(IDD_SCAN), m_progress(IDC_SCAN_FILE, IDC_SCAN_CURRENT_BAR, IDC_SCAN_ALL_BAR) {}

BOOL CScanFilePage::OnInitDialog()
{
    BOOL result = CSetupPage::OnInitDialog();
    m_progress.Init(*this);
    return result;
}

BOOL CScanFilePage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleScan);
    SetItemText(*sheet, IDCANCEL, u"Exit");
    m_progress.Reset();
    EnableItem(*sheet, ID_WIZBACK, false);
    if (sheet->scanned) {
        SetItemText(*this, IDC_STOP_BUTTON, u"Rescan");
        SetItemText(*this, IDC_SCAN_FILE, u"");
        EnableItem(*sheet, IDCANCEL, true);
        EnableItem(*sheet, ID_WIZNEXT, true);
        sheet->AcceptDefault();
    } else {
        EnableItem(*sheet, IDCANCEL, false);
        EnableItem(*sheet, ID_WIZNEXT, false);
        // From here the button means Cancel. The scan is posted, not called, so that activation
        // returns before the scan takes over the stack.
        m_scanning = true;
        m_progress.cancelRequested = false;
        PostMessage(WM_SCAN_FILES);
    }
    return CPropertyPage::OnSetActive();
}

int CScanFilePage::Progress(int percent, void* context)
{
    auto* page = static_cast<CScanFilePage*>(context);
    return page->m_progress.Report(percent);
}

void CScanFilePage::OnScan()
{
    CFitwellSheed* sheet = SheetOf(*this);
    // Comes about when Cancel and then Rescan are clicked during a scan: the Rescan click has
    // cleared cancelRequested, so it is raised again here, or the old scan would run on. The old
    // scan posts the new one as it ends.
    if (m_running) {
        // A scan is still winding down: this one starts once it has ended.
        m_rescanPending = true;
        m_progress.cancelRequested = true;
        return;
    }
    // Once BeginWork has succeeded, EndWork must follow, so no return may be put between the two.
    if (!sheet->BeginWork(this, m_hWnd, WM_SCAN_FILES))
        return;
    // A cancel clicked since the scan was asked for counts: the flag is cleared where a scan
    // is asked for (activation, Rescan), not here.
    m_running = true;
    ShowItem(*this, IDC_STOP_BUTTON, true);
    DrainPendingMessages();

    const std::string& folder = sheet->Options().installerFolder;
    sheet->m_catalogue.clear();
    ScanReport& report = sheet->m_scanReport;
    report = ScanReport();
    struct stat info {};
    report.folder = folder;
    if (::stat(folder.c_str(), &info) != 0)
        report.folderFault = "does not exist";
    else if (!S_ISDIR(info.st_mode))
        report.folderFault = "is not a folder";
    LoadSetupXml(folder, &sheet->m_catalogue, &report);
    // The files found stay apart from the catalogue until their embedded description is accepted;
    // the others are left out.
    Catalogue candidates;
    FindDatabaseFiles(folder, sheet->m_catalogue, &candidates, &report);
    std::uint64_t totalSize = 0;
    for (const SetupComponent& candidate : candidates)
        totalSize += candidate.size;
    m_progress.Start(totalSize);
    bool cancelled = false;
    for (SetupComponent& candidate : candidates) {
        m_progress.BeginFile(candidate.file, candidate.size);
        bool accepted = ParseEmbeddedSetupData(candidate.SourcePath(), Progress, this, &candidate, &report);
        m_progress.EndFile();
        if (accepted)
            sheet->m_catalogue.push_back(candidate);
        // Looked at after the file has been added, so that one accepted just before the cancel is
        // kept.
        if (m_progress.cancelRequested) {
            cancelled = true;
            break;
        }
    }
    NameUnnamedComponents(&sheet->m_catalogue);
    m_running = false;
    m_scanning = false;
    sheet->EndWork();
    if (cancelled) {
        m_progress.Reset();
        if (m_rescanPending) {
            m_rescanPending = false;
            m_progress.cancelRequested = false;
            m_scanning = true;
            SetItemText(*this, IDC_STOP_BUTTON, u"Cancel");
            PostMessage(WM_SCAN_FILES);
        }
        return;
    }
    SetBar(*this, IDC_SCAN_ALL_BAR, 100);
    // What was left out is told where it can be looked up; the selection page says more
    // when nothing is left at all.
    std::string text = host::sys::ToUtf8(ScanReportText(report));
    // The lines "ab" and "c" make 4 characters with the break: the first pass prints 0 to 2, the
    // second 3 to 4, and start is then 5, which ends the loop. An empty report prints nothing.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t stop = std::min(text.find('\n', start), text.size());
        std::fprintf(stderr, "setup: %s\n", text.substr(start, stop - start).c_str());
        start = stop + 1;
    }
    EnableItem(*sheet, IDCANCEL, true);
    sheet->PressButton(PSBTN_NEXT);
}

void CScanFilePage::OnCancelOrRescan()
{
    CFitwellSheed* sheet = SheetOf(*this);
    SetItemText(*this, IDC_SCAN_FILE, u"");
    // Cancel only raises the flag: OnScan may still be on the stack below this call and winds down
    // by itself.
    if (m_scanning) {
        m_progress.cancelRequested = true;
        m_scanning = false;
        SetItemText(*this, IDC_STOP_BUTTON, u"Rescan");
        EnableItem(*sheet, IDCANCEL, true);
        return;
    }
    m_scanning = true;
    m_progress.cancelRequested = false;
    SetItemText(*this, IDC_STOP_BUTTON, u"Cancel");
    EnableItem(*sheet, IDCANCEL, false);
    EnableItem(*sheet, ID_WIZNEXT, false);
    PostMessage(WM_SCAN_FILES);
}

BOOL CScanFilePage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_SCAN_FILES) {
        OnScan();
        *result = 0;
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_STOP_BUTTON && HIWORD(wParam) == BN_CLICKED) {
        OnCancelOrRescan();
        *result = 0;
        return TRUE;
    }
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
