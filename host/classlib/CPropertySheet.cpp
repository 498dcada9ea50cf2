#include "host/classlib/CPropertySheet.h"

#include <algorithm>

#include "host/gdi/Surface.h"
#include "host/win/DialogTesting.h"
#include "host/win/RegisterClassOnce.h"

namespace {

constexpr const char16_t* kSheetClass = u"PropertySheet";
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonRow = 40;  // the band under the page that holds the buttons
constexpr int kMargin = 8;

}  // namespace

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption), m_pParentWnd(parent)
{
    m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

void CPropertySheet::SetTitle(LPCWSTR text, UINT)
{
    m_caption = text;
    if (m_hWnd)
        SetWindowText(text);
}

void CPropertySheet::SetWizardButtons(DWORD flags) { PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags)); }

BOOL CPropertySheet::PressButton(int button) { return SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button)) ? TRUE : FALSE; }

int CPropertySheet::IndexOfTemplate(UINT templateId) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<std::size_t>(i)]->TemplateId() == templateId)
            return i;
    return -1;
}

BOOL CPropertySheet::Build()
{
    RegisterClassOnce(kSheetClass, DefWindowProcW);
    int pageWidth = 0, pageHeight = 0;
    for (CPropertyPage* page : m_pages) {
        int width = 0, height = 0;
        if (!page->GetTemplateSize(&width, &height))
            return FALSE;
        pageWidth = std::max(pageWidth, width);
        pageHeight = std::max(pageHeight, height);
    }
    const host::gdi::Surface& screen = host::gdi::Screen();
    RECT rect{0, 0, pageWidth, pageHeight + kButtonRow};
    if (!CreateEx(0, kSheetClass, m_caption, WS_POPUP | WS_CAPTION, rect, m_pParentWnd, 0))
        return FALSE;
    if ((m_psh.dwFlags & PSH_USEHICON) && m_psh.hIcon)
        SendMessage(WM_SETICON, ICON_BIG, static_cast<LPARAM>(m_psh.hIcon.id()));
    // The caption takes its height from the window: grow the window until the client holds page and buttons.
    RECT window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    int width = pageWidth + (window.right - window.left - client.right);
    int height = pageHeight + kButtonRow + (window.bottom - window.top - client.bottom);
    MoveWindow(std::max(0, (screen.width - width) / 2), std::max(0, (screen.height - height) / 2), width, height, FALSE);
    m_pageArea = RECT{0, 0, pageWidth, pageHeight};

    struct ButtonPlace {
        int id;
        LPCWSTR text;
        int right;  // distance of the button's right edge from the client's right edge
    };
    const ButtonPlace buttons[] = {
        {ID_WIZBACK, u"< Back", kMargin * 3 + kButtonWidth * 2},
        {ID_WIZNEXT, u"Next >", kMargin * 3 + kButtonWidth},
        {IDCANCEL, u"Cancel", kMargin},
    };
    int top = pageHeight + (kButtonRow - kButtonHeight) / 2;
    for (const ButtonPlace& b : buttons) {
        int left = pageWidth - b.right - kButtonWidth;
        if (!CreateWindowExW(0, u"BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, left, top,
                             kButtonWidth, kButtonHeight, m_hWnd, HMENU(static_cast<UINT>(b.id)), HINSTANCE(), nullptr))
            return FALSE;
    }
    return TRUE;
}

LRESULT CPropertySheet::Notify(CPropertyPage* page, UINT code)
{
    PSHNOTIFY notify;
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.code = code;
    return page->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (!page->m_hWnd) {
        if (!page->Create(page->TemplateId(), this))
            return FALSE;
        page->MoveWindow(m_pageArea.left, m_pageArea.top, m_pageArea.right - m_pageArea.left,
                         m_pageArea.bottom - m_pageArea.top, FALSE);
    }
    int previous = m_active;
    m_active = index;
    if (Notify(page, PSN_SETACTIVE) == -1) {
        m_active = previous;
        return FALSE;
    }
    if (CPropertyPage* old = GetPage(previous); old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::Move(UINT code, int direction)
{
    CPropertyPage* page = GetActivePage();
    if (!page)
        return;
    LRESULT answer = Notify(page, code);
    if (answer == -1)
        return;
    int target = answer == 0 ? m_active + direction : IndexOfTemplate(static_cast<UINT>(answer));
    SetActivePage(target);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty() || !Build()) {
        if (m_hWnd)
            DestroyWindow();
        return -1;
    }
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : HWND();
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    INT_PTR result = -1;
    if (SetActivePage(static_cast<int>(m_psh.nStartPage))) {
        ShowWindow(SW_SHOWNORMAL);
        host::win::CallModalDialogHook(m_hWnd);
        result = RunModalLoop(0);
    }
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (m_hWnd)
        DestroyWindow();
    m_active = -1;
    return result;
}

BOOL CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case PSM_SETWIZBUTTONS:
        ::EnableWindow(GetDlgItem(ID_WIZBACK), (lParam & PSWIZB_BACK) ? TRUE : FALSE);
        ::EnableWindow(GetDlgItem(ID_WIZNEXT), (lParam & PSWIZB_NEXT) ? TRUE : FALSE);
        *result = 0;
        return TRUE;
    case PSM_PRESSBUTTON:
        // A pressed button acts whatever its state on the screen: pages move the wizard on
        // while they keep the person's buttons disabled.
        *result = TRUE;
        if (wParam == PSBTN_BACK)
            Move(PSN_WIZBACK, -1);
        else if (wParam == PSBTN_NEXT)
            Move(PSN_WIZNEXT, 1);
        else if (wParam == PSBTN_CANCEL)
            EndModalLoop(IDCANCEL);
        else
            *result = FALSE;
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            break;
        if (LOWORD(wParam) == ID_WIZBACK)
            Move(PSN_WIZBACK, -1);
        else if (LOWORD(wParam) == ID_WIZNEXT)
            Move(PSN_WIZNEXT, 1);
        else if (LOWORD(wParam) == IDCANCEL)
            EndModalLoop(IDCANCEL);
        else
            break;
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
