/*
 * Runs the connection to the device from a wizard page, with one button that connects, cancels or
 * disconnects according to m_connected and m_connecting. Showing the page posts WM_AUTO_CONNECT,
 * whose handler goes through the same toggle as a click. While ConnectDevice runs, messages are
 * still dispatched, so the toggle can be entered again; that inner call only sets
 * m_cancelRequested, which Progress hands back as 0. Success posts a message that presses Next.
 */
#include "setup/device/ConnectPage.h"

#include "host/win/CommonControls.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/device/DeviceConnection.h"

namespace {

// Also given to the failure text, so the time told is the time waited.
constexpr DWORD kConnectTimeoutMs = 10000;

}  // namespace

CConnectPage::CConnectPage() : CSetupPage(IDD_CONNECT) {}

CConnectPage::~CConnectPage()
{
    if (m_connected)
        DisconnectDevice();
}

BOOL CConnectPage::OnInitDialog()
{
    BOOL result = CSetupPage::OnInitDialog();
    ::SendMessageW(GetDlgItem(IDC_CONNECT_BAR), PBM_SETRANGE32, 0, 100);
    return result;
}

BOOL CConnectPage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleConnect);
    SetItemText(*sheet, IDCANCEL, u"Exit");
    if (m_connected) {
        sheet->SetWizardButtons(PSWIZB_NEXT);
        // Cleared once Next has been pressed, so a person who comes back to a connected page stays
        // on it.
        if (m_autoAdvance)
            PostMessage(WM_CONNECT_PRESS_NEXT);
    } else {
        sheet->SetWizardButtons(0);
        // Posted, so that the attempt starts from the message loop and not inside the activation.
        PostMessage(WM_AUTO_CONNECT);
    }
    ShowItem(*sheet, ID_WIZBACK, false);
    return CPropertyPage::OnSetActive();
}

LRESULT CConnectPage::OnWizardNext()
{
    m_autoAdvance = false;
    CFitwellSheed* sheet = SheetOf(*this);
    ShowItem(*sheet, ID_WIZBACK, true);
    ShowItem(*sheet, ID_WIZNEXT, true);
    return CPropertyPage::OnWizardNext();
}

int CConnectPage::Progress(int percent, void* context)
{
    auto* page = static_cast<CConnectPage*>(context);
    if (page->m_cancelRequested)
        return 0;
    SetBar(*page, IDC_CONNECT_BAR, percent);
    return 1;
}

void CConnectPage::ToggleConnection()
{
    CFitwellSheed* sheet = SheetOf(*this);
    ShowItem(*sheet, ID_WIZNEXT, false);
    EnableItem(*sheet, IDCANCEL, false);
    if (m_connected) {
        DisconnectDevice();
        SetItemText(*this, IDC_CONNECT_BUTTON, u"Connect");
        SetItemText(*this, IDC_CONNECT_STATUS, u"Disconnected");
        m_connected = false;
        SetBar(*this, IDC_CONNECT_BAR, 0);
    } else if (m_connecting) {
        // This click came through the attempt's own message pump: only ask it to stop.
        m_cancelRequested = true;
        SetBar(*this, IDC_CONNECT_BAR, 0);
    } else if (sheet->BeginWork(this, m_hWnd, WM_AUTO_CONNECT)) {
        SetItemText(*this, IDC_CONNECT_BUTTON, u"Cancel");
        SetItemText(*this, IDC_CONNECT_STATUS, u"Connecting...");
        m_connecting = true;
        // Cleared for each attempt; a cancel left from an earlier one would stop this one at its
        // first progress report.
        m_cancelRequested = false;
        ConnectFailure failure = ConnectFailure::None;
        if (ConnectDevice(kConnectTimeoutMs, Progress, this, &failure)) {
            m_connected = true;
            SetItemText(*this, IDC_CONNECT_BUTTON, u"Disconnect");
            SetItemText(*this, IDC_CONNECT_STATUS, u"Connected");
            sheet->SetWizardButtons(PSWIZB_NEXT);
            SetBar(*this, IDC_CONNECT_BAR, 100);
            // Posted, because m_connecting is still set and EndWork has not run yet; the page
            // changes after this call is done.
            PostMessage(WM_CONNECT_PRESS_NEXT);
        } else {
            SetItemText(*this, IDC_CONNECT_BUTTON, u"Connect");
            SetItemText(*this, IDC_CONNECT_STATUS, u"Disconnected");
            SetBar(*this, IDC_CONNECT_BAR, 0);
        }
        m_connecting = false;
        sheet->EndWork();
        // Told after m_connecting is cleared and the work ended, so a click from here on is not
        // taken for a cancel. A cancelled attempt that did not connect comes here too.
        if (!m_connected)
            sheet->Fail(ConnectFailureText(failure, kConnectTimeoutMs));
    }
    EnableItem(*sheet, IDCANCEL, true);
}

// With an attempt running, ToggleConnection would take this call for a cancel, hence the test of
// m_connecting as well.
void CConnectPage::OnAutoConnect()
{
    DrainPendingMessages();
    // A click let through by the drain may have connected already: that is not undone.
    if (!m_connected && !m_connecting)
        ToggleConnection();
}

void CConnectPage::OnPressNext() { SheetOf(*this)->PressButton(PSBTN_NEXT); }

BOOL CConnectPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_AUTO_CONNECT:
        OnAutoConnect();
        *result = 0;
        return TRUE;
    case WM_CONNECT_PRESS_NEXT:
        OnPressNext();
        *result = 0;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_CONNECT_BUTTON && HIWORD(wParam) == BN_CLICKED) {
            ToggleConnection();
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
