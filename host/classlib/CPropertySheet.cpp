/*
 * Runs a wizard as one window whose pages are child dialogs created when first shown. DoModal
 * builds the window from the largest page, disables the owner, activates the start page and pumps
 * messages until Cancel. Button clicks, PressButton and the Enter key all end in OnWndMsg, which
 * calls Move; Move asks the active page where to go and SetActivePage asks the target page whether
 * it accepts. The active index ties these together and is -1 while no page is active.
 */
#include "host/classlib/CPropertySheet.h"

#include <algorithm>

#include "host/gdi/Surface.h"
#include "host/display/Display.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/DialogTesting.h"
#include "host/win/RegisterClassOnce.h"

namespace {

constexpr const char16_t* kSheetClass = u"PropertySheet";
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kButtonRow = 40;  // the band under the page that holds the buttons
constexpr int kMargin = 8;
constexpr int kTitleBand = 24;  // the sheet's own title bar: the host draws no window frames

// The sheet's background and its title bar with the caption.
LRESULT SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        // Hidden buttons leave the page's colour behind, not their last picture.
        RECT client;
        ::GetClientRect(hwnd, &client);
        // For this message wParam carries the device context to paint into; returning 1 reports
        // the background as erased.
        FillRect(HDC(static_cast<std::uint32_t>(wParam)), &client, GetSysColorBrush(COLOR_WINDOW));
        return 1;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        RECT client;
        ::GetClientRect(hwnd, &client);
        RECT band{0, 0, client.right, kTitleBand};
        FillRect(hdc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
        // Captions longer than 255 characters are cut, as the last place is for the terminating
        // null.
        char16_t caption[256] = {};
        ::GetWindowTextW(hwnd, caption, 256);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
        RECT text{kMargin, 0, client.right - kMargin, kTitleBand};
        DrawTextW(hdc, caption, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption), m_pParentWnd(parent)
{
    m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // The sheet stores the pointer without owning it, so the page must outlive its use here. The
    // order of the calls gives the page indexes.
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // Out-of-range indexes give nullptr by design: GetActivePage relies on it for -1, and Move for
    // a step past either end.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

void CPropertySheet::SetTitle(LPCWSTR text, UINT)
{
    // Before the window exists this is all that happens; Build then creates the window with the
    // stored caption.
    m_caption = text;
    if (m_hWnd) {
        SetWindowText(text);
        // The sheet is the program's window: the desktop's window takes its title too.
        host::display::Current().SetTitle(host::sys::ToUtf8(text ? text : u""));
        RECT band{0, 0, m_pageArea.right, kTitleBand};
        ::InvalidateRect(m_hWnd, &band, TRUE);
    }
}

// Posted, not sent, so the buttons change only after the current handler returns to the message
// loop.
void CPropertySheet::SetWizardButtons(DWORD flags) { PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags)); }

// Sent, so the page has been asked and any move is done on return. TRUE means the button code was
// known, not that the page changed.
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
    RegisterClassOnce(kSheetClass, SheetProc);
    int pageWidth = 0, pageHeight = 0;
    // The sheet takes the widest width and the tallest height, which may come from different
    // pages. One page without a readable template fails the whole build.
    for (CPropertyPage* page : m_pages) {
        int width = 0, height = 0;
        if (!page->GetTemplateSize(&width, &height))
            return FALSE;
        pageWidth = std::max(pageWidth, width);
        pageHeight = std::max(pageHeight, height);
    }
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    RECT rect{0, 0, pageWidth, kTitleBand + pageHeight + kButtonRow};
    if (!CreateEx(0, kSheetClass, m_caption, WS_POPUP | WS_CAPTION, rect, m_pParentWnd, 0))
        return FALSE;
    if ((m_psh.dwFlags & PSH_USEHICON) && m_psh.hIcon)
        SendMessage(WM_SETICON, ICON_BIG, static_cast<LPARAM>(m_psh.hIcon.id()));
    // The caption takes its height from the window: grow the window until the client holds page and buttons.
    RECT window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Adds the difference between window and client size. A 400 by 300 page needs a client of 400
    // by 364 (24 + 300 + 40); if the first window's client came out 6 narrower and 29 lower, the
    // window grows to 406 by 393.
    int width = pageWidth + (window.right - window.left - client.right);
    int height = kTitleBand + pageHeight + kButtonRow + (window.bottom - window.top - client.bottom);
    // Centres the sheet, but a sheet larger than the screen starts at 0 so its title stays
    // visible.
    MoveWindow(std::max(0, (screen.width - width) / 2), std::max(0, (screen.height - height) / 2), width, height, FALSE);
    m_pageArea = RECT{0, kTitleBand, pageWidth, kTitleBand + pageHeight};

    struct ButtonPlace {
        int id;
        LPCWSTR text;
        int right;  // distance of the button's right edge from the client's right edge
    };
    // With a page 400 wide, Back spans 136 to 216, Next 216 to 296 and Cancel 312 to 392: Back and
    // Next touch, and Cancel stands 16 apart.
    const ButtonPlace buttons[] = {
        {ID_WIZBACK, u"< Back", kMargin * 3 + kButtonWidth * 2},
        {ID_WIZNEXT, u"Next >", kMargin * 3 + kButtonWidth},
        {IDCANCEL, u"Cancel", kMargin},
    };
    int top = m_pageArea.bottom + (kButtonRow - kButtonHeight) / 2;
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
    // The record lives on the stack, which works because SendMessage returns only after the page
    // has answered.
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
    // A page's window is made on its first showing and afterwards only hidden, so its controls
    // keep their contents while the sheet is open.
    if (!page->m_hWnd) {
        if (!page->Create(page->TemplateId(), this))
            return FALSE;
        page->MoveWindow(m_pageArea.left, m_pageArea.top, m_pageArea.right - m_pageArea.left,
                         m_pageArea.bottom - m_pageArea.top, FALSE);
    }
    int previous = m_active;
    // Set before the page is asked, so its OnSetActive already sees itself as the active page. A
    // refusal puts the old index back, with the old page still showing.
    m_active = index;
    if (Notify(page, PSN_SETACTIVE) == -1) {
        m_active = previous;
        return FALSE;
    }
    // The old page is hidden only once the new one has accepted. Activating the current page again
    // must not hide it.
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
    // From page 2, answer 0 to Next gives index 3. An unknown template id gives -1, and Next on
    // the last page gives the page count; SetActivePage turns both down and the sheet stays.
    int target = answer == 0 ? m_active + direction : IndexOfTemplate(static_cast<UINT>(answer));
    SetActivePage(target);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty() || !Build()) {
        // Build can fail after the window was created, for instance at a button, so the window is
        // removed here.
        if (m_hWnd)
            DestroyWindow();
        return -1;
    }
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : HWND();
    // Remembered so that an owner that was already disabled stays disabled afterwards.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    INT_PTR result = -1;
    // If the start page refuses or cannot be created, the loop is never entered and the result
    // stays -1.
    if (SetActivePage(static_cast<int>(m_psh.nStartPage))) {
        ShowWindow(SW_SHOWNORMAL);
        host::win::CallModalDialogHook(m_hWnd);
        result = RunModalLoop(0);
    }
    // The owner is enabled before the sheet is destroyed, so that activation can return to it
    // instead of to another window.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (m_hWnd)
        DestroyWindow();
    // Back to no active page, so the next DoModal does not take an old page for the previous one.
    m_active = -1;
    return result;
}

HWND CPropertySheet::UsableButton(int id) const
{
    HWND button = GetDlgItem(id);
    return ::IsWindowVisible(button) && ::IsWindowEnabled(button) ? button : HWND();
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // Enter presses the default button (Next, or the one button left, as on the last page)
    // wherever the focus is, Escape the Cancel button; Space still clicks a focused button.
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_KEYUP;
    if (!key || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
        return CWnd::PreTranslateMessage(msg);
    // Keys of a box the sheet owns (the sheet is disabled under it) are the box's own.
    bool inSheet = false;
    // GetParent gives the owner of a popup window, so a box owned by the sheet also ends up here
    // as inSheet; the enabled test below tells the two apart.
    for (HWND hwnd = msg->hwnd; hwnd && !inSheet; hwnd = ::GetParent(hwnd))
        inSheet = hwnd == m_hWnd;
    if (!inSheet || !::IsWindowEnabled(m_hWnd))
        return CWnd::PreTranslateMessage(msg);
    if (msg->message == WM_KEYUP)
        return TRUE;  // the press went with the key going down, not again on a focused button
    // Enter with Next unusable but Back usable picks nothing, so it neither goes back nor cancels
    // by surprise.
    int target = 0;
    if (msg->wParam == VK_ESCAPE)
        target = UsableButton(IDCANCEL) ? IDCANCEL : 0;
    else if (UsableButton(ID_WIZNEXT))
        target = ID_WIZNEXT;
    else if (!UsableButton(ID_WIZBACK) && UsableButton(IDCANCEL))
        target = IDCANCEL;
    // Posts the same WM_COMMAND a real click sends, so OnWndMsg handles keys and clicks on one
    // path.
    if (target)
        PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(target), BN_CLICKED),
                    static_cast<LPARAM>(GetDlgItem(target).id()));
    // The key is swallowed even when no button was chosen, so it does not reach the focused
    // control.
    return TRUE;
}

BOOL CPropertySheet::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // The flags give the full state, not a change: PSWIZB_NEXT alone enables Next and disables
    // Back, and 0 disables both. Cancel is not affected.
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
        // Other button notifications, such as focus changes, go on to CWnd.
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
