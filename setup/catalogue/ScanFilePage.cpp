#include "setup/catalogue/ScanFilePage.h"

#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"

CScanFilePage::CScanFilePage() : CPropertyPage(IDD_SCAN) {}

BOOL CScanFilePage::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    for (int bar : {IDC_SCAN_CURRENT_BAR, IDC_SCAN_ALL_BAR})
        ::SendMessageW(GetDlgItem(bar), PBM_SETRANGE32, 0, 100);
    return result;
}

BOOL CScanFilePage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleScan);
    SetItemText(*sheet, IDCANCEL, u"Exit");
    SetBar(*this, IDC_SCAN_CURRENT_BAR, 0);
    SetBar(*this, IDC_SCAN_ALL_BAR, 0);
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
        m_scanning = true;
        m_cancelRequested = false;
        PostMessage(WM_SCAN_FILES);
    }
    return CPropertyPage::OnSetActive();
}

int CScanFilePage::Progress(int percent, void* context)
{
    auto* page = static_cast<CScanFilePage*>(context);
    if (page->m_cancelRequested)
        return 0;
    SetBar(*page, IDC_SCAN_CURRENT_BAR, percent);
    if (page->m_totalSize != 0)
        SetBar(*page, IDC_SCAN_ALL_BAR, OverallPercent(percent, page->m_currentSize, page->m_doneSize, page->m_totalSize));
    return 1;
}

void CScanFilePage::OnScan()
{
    CFitwellSheed* sheet = SheetOf(*this);
    if (m_running) {
        // A scan is still winding down: this one starts once it has ended.
        m_rescanPending = true;
        m_cancelRequested = true;
        return;
    }
    if (!sheet->BeginWork(this, m_hWnd, WM_SCAN_FILES))
        return;
    // A cancel clicked since the scan was asked for counts: the flag is cleared where a scan
    // is asked for (activation, Rescan), not here.
    m_running = true;
    ShowItem(*this, IDC_STOP_BUTTON, true);
    DrainPendingMessages();

    const std::string& folder = sheet->Options().installerFolder;
    sheet->m_catalogue.clear();
    LoadSetupXml(folder, &sheet->m_catalogue);
    Catalogue candidates;
    FindDatabaseFiles(folder, sheet->m_catalogue, &candidates);
    m_totalSize = 0;
    for (const SetupComponent& candidate : candidates)
        m_totalSize += candidate.size;
    m_doneSize = 0;
    m_currentSize = 0;
    bool cancelled = false;
    for (SetupComponent& candidate : candidates) {
        SetItemText(*this, IDC_SCAN_FILE, host::sys::FromUtf8(candidate.file).c_str());
        m_currentSize = candidate.size;
        SetBar(*this, IDC_SCAN_CURRENT_BAR, 0);
        bool accepted = ParseEmbeddedSetupData(candidate.SourcePath(), Progress, this, &candidate);
        SetBar(*this, IDC_SCAN_CURRENT_BAR, 100);
        if (m_totalSize != 0) {
            m_doneSize += candidate.size;
            SetBar(*this, IDC_SCAN_ALL_BAR, PercentOf(m_doneSize, m_totalSize));
        }
        if (accepted)
            sheet->m_catalogue.push_back(candidate);
        if (m_cancelRequested) {
            cancelled = true;
            break;
        }
    }
    m_running = false;
    m_scanning = false;
    sheet->EndWork();
    if (cancelled) {
        SetBar(*this, IDC_SCAN_CURRENT_BAR, 0);
        SetBar(*this, IDC_SCAN_ALL_BAR, 0);
        if (m_rescanPending) {
            m_rescanPending = false;
            m_cancelRequested = false;
            m_scanning = true;
            SetItemText(*this, IDC_STOP_BUTTON, u"Cancel");
            PostMessage(WM_SCAN_FILES);
        }
        return;
    }
    SetBar(*this, IDC_SCAN_ALL_BAR, 100);
    EnableItem(*sheet, IDCANCEL, true);
    sheet->PressButton(PSBTN_NEXT);
}

void CScanFilePage::OnCancelOrRescan()
{
    CFitwellSheed* sheet = SheetOf(*this);
    SetItemText(*this, IDC_SCAN_FILE, u"");
    if (m_scanning) {
        m_cancelRequested = true;
        m_scanning = false;
        SetItemText(*this, IDC_STOP_BUTTON, u"Rescan");
        EnableItem(*sheet, IDCANCEL, true);
        return;
    }
    m_scanning = true;
    m_cancelRequested = false;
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
    return CPropertyPage::OnWndMsg(message, wParam, lParam, result);
}
