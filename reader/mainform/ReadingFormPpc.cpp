// The Pocket PC reading form: the menu bar with the "Bible" button whose popup cascades the
// Read, View, Edit and Book menus, the menus' enabling, and the bar's commands, owner-drawn
// rows and drop-downs routed to the two selectors or queued as bar events.
#include "PAL/ApplicationLib/PALApplication.h"
#include "host/classlib/DataExchange.h"
#include "host/win/controls/CommandBar.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"

namespace {

// The dialog controls that the gadgets sit on and whose input comes to the form.
constexpr u16 kBoundControls[] = {kPane1ViewID, kPane1ButtonID, kPane2ViewID,        kPane2ButtonID,
                                  kReadingCommandBarID, kPopupViewID, kBookSuggestionBarID};

// OnWndMsg answers these two commands as handled and does nothing else for them.
constexpr u16 kEmptyCommandLow = 34762;
constexpr u16 kEmptyCommandHigh = 34763;

}  // namespace

CReadingFormPpc::CReadingFormPpc(CReadingHost& reader) : CReadingForm(reader) {}

CReadingFormPpc::~CReadingFormPpc()
{
    // InsertCascades put only the first submenu of each of these into the bar's popup, so the
    // loaded menus themselves are destroyed here.
    m_bookMenu.DestroyMenu();
    m_editMenu.DestroyMenu();
    m_viewMenu.DestroyMenu();
    m_readMenu.DestroyMenu();
}

void CReadingFormPpc::DoDataExchange(CDataExchange* dx)
{
    BindGadgetControls(dx, kBoundControls, sizeof kBoundControls / sizeof kBoundControls[0]);
}

BOOL CReadingFormPpc::OnInitDialog()
{
    // The base class goes first; if it fails, no menu bar is created.
    if (!CReadingForm::OnInitDialog())
        return FALSE;
    m_menuBar.Create(this, kReadingMenuBarStyle, kReadingMenuBarWindowID);
    CMenu* barMenu = m_menuBar.InsertMenuBar(kReadingMenuBarResource);
    // The base form's OnTapMode enables the copy commands through this handle. It is empty when
    // the bar could not be inserted, and that step is then skipped.
    SetMenuHandle(barMenu ? barMenu->GetSafeHmenu() : HMENU());
    if (HMENU popup = barMenu ? ::GetSubMenu(barMenu->GetSafeHmenu(), 0) : HMENU()) {
        // Only the first item of the resource is removed, before the cascades are appended;
        // further items would stay above them.
        if (::GetMenuItemCount(popup) > 0)
            ::DeleteMenu(popup, 0, MF_BYPOSITION);
        InsertCascades(popup);
    }
    // Raises the scroll bar above its sibling controls without moving or resizing it, so that they
    // do not cover it.
    if (HWND bar = GetDlgItem(kPopupScrollBarID))
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void CReadingFormPpc::InsertCascades(HMENU popup)
{
    struct Cascade {
        CMenu* menu;
        u16 id;
        const char16_t* name;
    };
    const Cascade cascades[] = {
        {&m_readMenu, kReadMenuID, u"Read"},
        {&m_viewMenu, kViewMenuID, u"View"},
        {&m_editMenu, kEditMenuID, u"Edit"},
        {&m_bookMenu, kBookMenuID, u"Book"},
    };
    for (const Cascade& cascade : cascades) {
        // A menu that fails to load is left out, and the others still appear in their order.
        if (!LoadMenuResource(cascade.menu, cascade.id))
            continue;
        if (HMENU items = ::GetSubMenu(cascade.menu->GetSafeHmenu(), 0))
            ::AppendMenuW(popup, MF_POPUP, static_cast<UINT_PTR>(items.id()), cascade.name);
    }
}

void CReadingFormPpc::OnOpen()
{
    // The base form opens first, then the bar, and only then do the selectors receive the bar.
    CReadingForm::OnOpen();
    m_menuBar.Open();
    m_tapModeSelector.SetMenuBar(&m_menuBar);
    m_commentarySelector.SetMenuBar(&m_menuBar);
}

// Like the four overrides below, lets the base form make the change first and then refreshes the
// labels, so that they are drawn from the new state.
void CReadingFormPpc::OnTapModeChosen(u16 mode)
{
    CReadingForm::OnTapModeChosen(mode);
    m_menuBar.RefreshLabels();
}

void CReadingFormPpc::OnTapModeButton()
{
    CReadingForm::OnTapModeButton();
    m_menuBar.RefreshLabels();
}

void CReadingFormPpc::OnCommentaryLevelChosen(u8 item)
{
    CReadingForm::OnCommentaryLevelChosen(item);
    m_menuBar.RefreshLabels();
}

void CReadingFormPpc::OnCommentaryLevelButton()
{
    CReadingForm::OnCommentaryLevelButton();
    m_menuBar.RefreshLabels();
}

void CReadingFormPpc::OnTapMode()
{
    CReadingForm::OnTapMode();
    m_menuBar.RefreshLabels();
}

// Runs each time a popup is about to open, so the copy commands match the tap mode at that moment.
// They are set in the popup's direct submenus, and items without a submenu are passed over.
void CReadingFormPpc::UpdateMenuItems(HMENU popup)
{
    // The selectors fill and manage their own popups, which hold no copy commands to update.
    if (m_tapModeSelector.IsOwnPopupMenu(popup) || m_commentarySelector.IsOwnPopupMenu(popup))
        return;
    const bool tapMode = m_host->GetTapMode() != 0;
    const int count = ::GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        HMENU submenu = ::GetSubMenu(popup, i);
        if (!submenu)
            continue;
        ::EnableMenuItem(submenu, kCopyActiveVerseCommand, MF_BYCOMMAND | (tapMode ? MF_GRAYED : MF_ENABLED));
        ::EnableMenuItem(submenu, kCopyHighlightCommand, MF_BYCOMMAND | (tapMode ? MF_ENABLED : MF_GRAYED));
    }
}

// Messages handled here set the result and return TRUE. Those that break out of the switch,
// including a popup that has just been updated, go on to the base form.
BOOL CReadingFormPpc::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CMenuBarSelector* selectors[] = {&m_tapModeSelector, &m_commentarySelector};
    switch (message) {
    case WM_MEASUREITEM:
        // Both selectors are offered every owner-drawn row, and the message counts as handled
        // either way.
        for (CMenuBarSelector* selector : selectors)
            selector->MeasureMenuItem(static_cast<UINT>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_DRAWITEM:
        for (CMenuBarSelector* selector : selectors)
            selector->DrawMenuItem(static_cast<UINT>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_INITMENUPOPUP:
        // The system menu is left to the class library.
        if (HIWORD(lParam) == 0)
            UpdateMenuItems(HMENU(static_cast<u32>(wParam)));
        break;
    case WM_NOTIFY: {
        const auto* notify = reinterpret_cast<const NMTOOLBARW*>(lParam);
        // Only the common header may be read until the code is known; iItem is there only in
        // toolbar notifications.
        if (!notify || notify->hdr.code != TBN_DROPDOWN)
            break;
        const u32 command = static_cast<u32>(notify->iItem);
        if (m_tapModeSelector.OnButtonCommand(command) || m_commentarySelector.OnButtonCommand(command)) {
            *result = TBDDRET_DEFAULT;
            return TRUE;
        }
        break;
    }
    case WM_COMMAND: {
        const u16 command = LOWORD(wParam);
        if (command >= kFirstNavigationCommand && command <= kLastNavigationCommand) {
            // The command is queued, not run inside this message. Its bar id lets RunsAfterReading
            // recognise it, so a running reading loop ends before the command is carried out.
            PostButtonBarSelection({kReadingMenuBarID, command});
            *result = 0;
            return TRUE;
        }
        // Both arms are cast to the common base class so that the conditional has one type. The
        // tap is posted, as the navigation commands are.
        if (command == kTapModeSelectorID || command == kCommentarySelectorID) {
            (command == kTapModeSelectorID ? static_cast<CMenuBarSelector&>(m_tapModeSelector)
                                           : static_cast<CMenuBarSelector&>(m_commentarySelector))
                .PostButtonTap();
            *result = 0;
            return TRUE;
        }
        if (command == kEmptyCommandLow || command == kEmptyCommandHigh) {
            *result = 0;
            return TRUE;
        }
        // Asked last, after the fixed ids. The first selector that accepts the command ends the
        // search, and a command that neither accepts goes to the base form.
        for (CMenuBarSelector* selector : selectors)
            if (selector->OnMenuCommand(command)) {
                *result = 0;
                return TRUE;
            }
        break;
    }
    default: break;
    }
    return CReadingForm::OnWndMsg(message, wParam, lParam, result);
}

// OK asks the application to stop, where the class library's default would close the dialog.
void CReadingFormPpc::OnOK() { PostAppStop(); }
