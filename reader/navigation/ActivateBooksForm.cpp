// The Activate Books form: opening over the databases the application has open, the layout,
// Done, Scan and Close, the choice posted while closing, and the explorer information popup.
#include "reader/navigation/ActivateBooksForm.h"

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/Rectangles.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "content/databases/DatabaseScanner.h"
#include "content/databases/EnumerateDatabases.h"
#include "content/modules/ContentModule.h"
#include "content/sources/OpenDatabaseCache.h"
#include "reader/common/ReaderEvents.h"
#include "reader/navigation/ActivateBooksHost.h"
#include "reader/navigation/ActivateBooksTips.h"

namespace {

constexpr u32 kScanPatternCreator = FourCharCode("ZEL?");
// The flags of the scan that starts on a list holding none of the mode's databases.
constexpr u32 kScanFirstTime = kScanMatchCreator | kScanCardZeroOnly;
constexpr u16 kButtonControls[] = {kBooksListBarID, kBooksDoneID, kBooksScanID, kBooksCloseID};

}  // namespace

// Members are built in the order the class declares them: m_host has to come before m_groups,
// whose arguments are read through it.
CActivateBooksForm::CActivateBooksForm(CActivateBooksHost& reader)
    : CPALForm(kActivateBooksFormID),
      m_host(&reader),
      m_list(this, kBooksListID, kBooksListBarID),
      m_groups(&m_list, m_host->GetCatalogue(), m_host->GetDatabaseList()),
      m_infoPopup(this, kBooksInfoViewID, kBooksInfoBarID)
{
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->RegisterForm(this);
    ReaderPrefs& prefs = m_host->Prefs();
    m_tips = new CActivateBooksTips(this, this, &m_list, &m_groups, &prefs.booksTipHintsShown,
                                     &prefs.booksTipHintLimit);
}

CActivateBooksForm::~CActivateBooksForm()
{
    // The tips were given m_list and m_groups, which are destroyed after this body, so they go
    // first.
    delete m_tips;
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->UnregisterForm(this);
}

// The mode is set before FindsMainDatabases, which reads it from m_groups. When no main database
// is listed, the form lays itself out and presses its own Scan button, and OnScan builds the list;
// otherwise the list is built at once from the databases known.
void CActivateBooksForm::OnOpen()
{
    m_scanned = 0;
    m_result = 0;
    m_infoPopup.AddListener(this);
    m_infoPopup.GetTextView()->SetTextSize(1);
    m_infoPopup.GetTextView()->SetFormatter(&m_popupFormatter);
    m_selection = m_host->Prefs().selection;
    m_host->SaveSelection(&m_selection, false);
    m_list.SetStyles(DatabaseListStyleTable());
    m_groups.SetMode(m_host->GetProductMode());
    m_tips->SetTextSize(m_host->GetDisplayPrefs().textSize);
    m_nothingFound = FindsMainDatabases() ? 0 : 1;
    // Lets only the first layout scroll to the kind; later ones, such as after the input panel
    // moves, do not jump back to it.
    m_scrollPending = 1;
    if (m_nothingFound) {
        OnUpdate();
        PressControl(kBooksScanID);
    } else {
        RebuildList();
    }
}

// Reader mode is content with a database of either creator, the others look for their one; count
// must match the length of the chosen array. A list that is missing or not open counts as nothing
// found, which leads OnOpen to scan.
bool CActivateBooksForm::FindsMainDatabases() const
{
    static const u32 kReaderCreators[] = {kReaderCreator, kCommentaryCreator};
    static const u32 kConcordanceCreators[] = {kConcordanceCreator};
    static const u32 kExplorerCreators[] = {kExplorerCreator};
    const DatabaseList* databases = m_host->GetDatabaseList();
    if (!databases || !databases->IsOpen())
        return false;
    const ProductMode mode = m_groups.Mode();
    const u32* creators = mode == kProductReader ? kReaderCreators
                          : mode == kProductConcordance ? kConcordanceCreators
                                                        : kExplorerCreators;
    const u32 count = mode == kProductReader ? 2 : 1;
    for (u32 i = 0; i < count; ++i) {
        DatabaseListEntry key{};
        key.identity.creator = creators[i];
        u16 start = 0;
        if (databases->Find(kMatchCreator, &key, &start))
            return true;
    }
    return false;
}

bool CActivateBooksForm::HasMainRows() const
{
    switch (m_groups.Mode()) {
    case kProductReader: return m_groups.HasRows(kKindBible);
    case kProductConcordance: return m_groups.HasRows(kKindConcordance) || m_groups.HasRows(kKindStrongsConcordance);
    case kProductExplorer: return m_groups.HasRows(kKindExplorer);
    }
    return false;
}

void CActivateBooksForm::RebuildList()
{
    m_groups.BuildList(m_selection);
    // The tip regions belong to the old rows: they are dropped at every rebuild and made again
    // only when there are rows.
    m_tips->Invalidate();
    if (m_list.ItemCount())
        m_tips->RebuildRegions();
}

// The press comes back through HandleEvent as the control's ctlSelectEvent, as a tap would.
void CActivateBooksForm::PressControl(u16 id)
{
    if (HWND control = GetDlgItem(id))
        CtlHitControl(control);
}

void CActivateBooksForm::HideInfoPopup()
{
    m_infoPopup.Hide();
    m_infoPopup.GetTextView()->SetText(nullptr);
}

void CActivateBooksForm::OnUpdate()
{
    i16 w = 0, h = 0;
    FrmFitToDisplay(m_hWnd, &w, &h);
    // The list and the buttons stand above the menu bar and the input panel, which cover the
    // extent's last rows.
    const i16 bottom = BottomAboveMenuBar(m_hWnd, h);
    // With w 240 and bottom 270 the list fills rows 16 to 235 and the buttons 245 to 264. Done
    // starts at 188, Scan at 136 and Close at 84, each 46 wide with gaps of 6.
    const PalRect list{1, 16, static_cast<i16>(w - 2), static_cast<i16>(bottom - 50)};
    FrmSetObjectBounds(m_hWnd, kBooksListID, &list);
    const i16 buttonY = static_cast<i16>(bottom - 25);
    const PalRect done{static_cast<i16>(w - 52), buttonY, 46, 20};
    const PalRect scan{static_cast<i16>(w - 104), buttonY, 46, 20};
    const PalRect close{static_cast<i16>(w - 156), buttonY, 46, 20};
    FrmSetObjectBounds(m_hWnd, kBooksDoneID, &done);
    FrmSetObjectBounds(m_hWnd, kBooksScanID, &scan);
    FrmSetObjectBounds(m_hWnd, kBooksCloseID, &close);
    m_list.Update();
    // A taller list can leave the first shown row past the last valid one; it then goes back to
    // the top.
    if (m_list.FirstShown() > m_list.GetMaxFirstRow())
        m_list.SetFirstVisible(0);
    if (m_scrollPending) {
        ScrollToKind();
        m_scrollPending = 0;
    }
    HideInfoPopup();
    const PalRect area{5, 20, static_cast<i16>(w - 10), static_cast<i16>(close.y - 25)};
    m_infoPopup.SetPlacementBounds(&area);
    FrmShowObject(m_hWnd, kBooksListID);
    if (m_list.IsScrollable(kBooksListBarID))
        FrmShowObject(m_hWnd, kBooksListBarID);
    else
        FrmHideObject(m_hWnd, kBooksListBarID);
    FrmShowObject(m_hWnd, kBooksDoneID);
    FrmShowObject(m_hWnd, kBooksScanID);
    FrmShowObject(m_hWnd, kBooksCloseID);
    // Moved while it shows (the input panel raised or lowered): the controls are drawn
    // again where they now stand.
    FrmInvalidateObjects(m_hWnd);
}

void CActivateBooksForm::ScrollToKind()
{
    m_groups.ScrollToKind(m_kind);
}

bool CActivateBooksForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case ctlSelectEvent:
        // A finished Done and Close return false, so the event travels on past the form; a Done
        // without a choice returns true and goes no further.
        switch (event->data.ctlSelect.controlID) {
        case kBooksDoneID: return OnDone();
        case kBooksScanID: OnScan(); return true;
        case kBooksCloseID: OnCloseButton(); return false;
        default: return false;
        }
    case treeListTapEvent: {
        const TreeListTap tap = ReadTreeListTap(*event);
        return tap.gadgetID == kBooksListID && OnListTap(event->screenX, event->screenY, tap.position, tap.part);
    }
    case gadgetNotifyEvent: {
        const HotspotTap tap = ReadHotspotTap(*event);
        if (tap.gadgetID != kBooksTipsGadgetID || tap.subCode != kHotspotTapSubCode)
            return false;
        m_tips->ShowTip(0, tap.regionID, tap.regionSubID, tap.firstTap ? kFirstTapHintTextID : 0);
        return true;
    }
    case textViewTapEvent:
        if (ReadTextViewTap(*event).viewID != kBooksInfoViewID)
            return false;
        HideInfoPopup();
        return true;
    case listScrolledEvent: {
        const ListScrolled scrolled = ReadListScrolled(*event);
        if (scrolled.kind == 1 && scrolled.listID == kBooksListID)
            m_tips->Invalidate();
        return false;
    }
    default: return false;
    }
}

bool CActivateBooksForm::OnListTap(i16, i16, u16 position, u16 part)
{
    // Taps on other parts or below the last visible row are taken without effect. The position
    // counts visible rows only, so VisibleIndex turns it into the row of the whole list before
    // m_groups is asked.
    if ((part != kTreePartFirstIcon && part != kTreePartText) || position >= m_list.VisibleCount())
        return true;
    const u16 row = m_list.VisibleIndex(position);
    // The text of an explorer row opens its information; its icon, and group heads, go to TapRow
    // like other rows.
    if (m_groups.RowKind(row) == kKindExplorer && part == kTreePartText && !m_groups.IsGroupHead(row)) {
        ShowExplorerInfo(row);
        return true;
    }
    if (m_groups.TapRow(row))
        m_list.Draw();
    return true;
}

bool CActivateBooksForm::OnDone()
{
    const ProductMode mode = m_groups.Mode();
    const u32 mainKind = mode == kProductReader ? u32(kKindBible)
                         : mode == kProductConcordance ? u32(kKindConcordance)
                                                       : u32(kKindExplorer);
    if (m_groups.State(mainKind).selected == kNoRow) {
        // The reader's wording stays as it always was; the other modes name what they miss.
        const char* missing = mode == kProductReader ? "Bible book"
                              : mode == kProductConcordance ? "concordance"
                                                            : "theme database";
        FrmCustomAlert(kNothingSelectedAlert, missing, "", "");
        return true;
    }
    // Only a confirmed choice is written to m_selection, and the non-zero result tells OnClose to
    // apply it.
    m_groups.ListToSelection(&m_selection);
    m_result = kBooksDoneID;
    return false;
}

void CActivateBooksForm::OnCloseButton()
{
    // Stops the whole application rather than just this form; the zero result makes OnClose apply
    // nothing.
    PostAppStop();
    m_result = 0;
}

void CActivateBooksForm::OnScan()
{
    DatabaseIdentity pattern{};
    pattern.creator = kScanPatternCreator;
    // The databases are closed before the scan, and m_scanned then makes OnClose post the choice
    // even if it is unchanged, since the open ones were closed here.
    m_host->CloseAllDatabases();
    m_scanned = 1;
    const BookInfoTables* catalogue = m_host->GetCatalogue();
    const u32* creatorTypes = catalogue ? catalogue->CreatorTypeList() : nullptr;
    DatabaseScanner& scanner = m_host->Scanner();
    const u16 found = scanner.Rescan(m_nothingFound ? kScanFirstTime : kScanMatchCreator, &pattern, creatorTypes);
    // The first scan is limited to card zero; when it finds nothing the scan is repeated without
    // that limit.
    if (found == 0 && m_nothingFound)
        scanner.Rescan(kScanMatchCreator, &pattern, creatorTypes);
    // Redundant databases are dealt with one pair per scan: when ShowRedundantDatabase returns
    // true another scan is pressed, and the building of the list is left to that one.
    if (scanner.GetRedundantPair().redundant.identity.type != 0 && ShowRedundantDatabase(&scanner)) {
        PressControl(kBooksScanID);
        m_nothingFound = 0;
        return;
    }
    RebuildList();
    // Only the scan of a form that opened on nothing ends the application; a later scan without
    // main rows just lays the form out again.
    if (!m_nothingFound && !HasMainRows()) {
        FrmAlert(kDatabaseNotFoundAlert);
        PostAppStop();
    } else {
        DispatchUpdate(frmRelayoutUpdateCode);
    }
    m_nothingFound = 0;
}

void CActivateBooksForm::OnClose()
{
    m_infoPopup.RemoveListener(this);
    if (m_result == 0)
        return;
    // A second Bible ticked here is one the person wants to see: its pane comes back even when
    // it was closed and the choice is the one already open.
    const bool reopensPane = m_groups.ComplementaryBibleTicked() && m_selection.secondBible != 0 &&
                             m_host->Prefs().singlePane != 0;
    if (reopensPane)
        m_host->Prefs().singlePane = 0;
    if (m_scanned) {
        m_host->PostApplySelection(&m_selection);
        return;
    }
    // SaveSelection works on a copy, so m_selection keeps the choice made with Done for the
    // comparison.
    SelectionRecord open = m_selection;
    m_host->SaveSelection(&open, false);
    if (reopensPane || m_host->SelectionDiffers(&open, &m_selection, false)) {
        m_host->CloseAllDatabases();
        m_host->PostApplySelection(&m_selection);
    } else if (m_kind == kKindExplorer) {
        // The choice is the one already open, so there is nothing to apply and the explorer form
        // is opened directly, through the queue because this form is still closing.
        PalEvent event;
        event.eType = frmOpenEvent;
        event.data.frmOpen.formID = kExplorerFormID;
        EvtAddEventToQueue(&event);
    }
}

// Without a popup, frame stays empty and every button goes to the top. Only the stacking order
// changes; SWP_NOMOVE and SWP_NOSIZE keep the bounds OnUpdate set.
void CActivateBooksForm::StackControls(CPopupTextWindow* popup)
{
    // The popup is drawn in the form's own drawing area, which lies under every control:
    // a control sent to the bottom vanishes whole, so only those the popup covers go there.
    const PalRect frame = popup ? popup->FrameRect() : PalRect{};
    for (u16 id : kButtonControls) {
        HWND control = GetDlgItem(id);
        if (!control)
            continue;
        PalRect bounds{}, covered{};
        FrmGetObjectBounds(m_hWnd, id, &bounds);
        const bool under = popup && RctGetIntersection(&bounds, &frame, &covered);
        SetWindowPos(control, under ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void CActivateBooksForm::OnPopupShown(CPopupTextWindow* popup)
{
    StackControls(popup);
    // The tips' own popup must not switch off the tips that show it, so just the information popup
    // does.
    if (popup != &m_tips->Popup())
        m_tips->DisableTips();
}

void CActivateBooksForm::OnPopupHidden(CPopupTextWindow* popup)
{
    StackControls(nullptr);
    if (popup != &m_tips->Popup())
        m_tips->EnableTips();
}

void CActivateBooksForm::ShowExplorerInfo(u16 row)
{
    // The row is tapped as by its icon, and that stands even when no information can be shown.
    m_groups.TapRow(row);
    m_list.Draw();
    PalRect icon{};
    m_list.GetItemPartRect(&icon, row, kTreePartFirstIcon);
    DatabaseList* databases = m_host->GetDatabaseList();
    OpenDatabaseCache* cache = m_host->GetOpenDatabases();
    if (!databases || !cache)
        return;
    DatabaseListEntry key{};
    key.identity.creator = kExplorerCreator;
    key.identity.type = m_groups.RowType(row);
    u16 start = 0;
    if (!databases->Find(kMatchCreator | kMatchType, &key, &start))
        return;
    CContentModule* module = cache->Open(&key);
    if (!module)
        return;
    void* info = module->GetInfoRecord(0);
    // The module can be released before the record is shown, since the record is a block of its
    // own. When the popup shows it, the popup keeps it; when ShowAt fails it is freed here.
    cache->Release(module);
    if (info && !m_infoPopup.ShowAt(icon, info, kPopupNoAnchor))
        MemBlockFree(info);
}
