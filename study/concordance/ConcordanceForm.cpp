// The concordance form: the Lookup line, the search, the result view and its taps, the
// match-count button, and what the preferences and the search range change.
#include "study/concordance/ConcordanceForm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/gadgets/ScrollBarGadget.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/ReaderPrefs.h"
#include "host/win/controls/CommandBar.h"
#include "resources/bible/concordance_ids.h"
#include "study/StudyHost.h"
#include "study/concordance/ConcordanceManager.h"
#include "study/concordance/SearchExpressionForm.h"
#include "study/concordance/SearchRange.h"

namespace {

constexpr u16 kSearchCommand = 1;
constexpr char kEditRow[] = "edit...";
// Limits for the match-count button in OnToolbarCommand: up to 100 matches are laid out at once,
// 101 to 1000 after the user agrees, and from 1001 on the request is refused.
constexpr u16 kLayOutAllAtOnce = 100;
constexpr u16 kLayOutAfterAsking = 1000;
// An update code for frmUpdateEvent. It has the same value as kConcordanceMatchCountCommand but
// travels in another field, so the two never meet.
constexpr u16 kRelayoutCode = 0x8002;
constexpr u16 kSearchBarRowHeight = 16;

// The keys the Lookup field edits with, which the arrow handling must leave to it.
bool IsLookupEditingKey(u16 key)
{
    const bool entryKey = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
                          key == '.' || key == ' ' || key == 190;
    // Only Backspace, Left and Right give true. Letters, digits and the other entry keys give
    // false, and PreHandleEvent passes them on to DispatchDirectionKey.
    return !entryKey && (key == VK_BACK || key == VK_LEFT || key == VK_RIGHT);
}

void StackControl(HWND form, u16 id, bool top)
{
    // Changes the stacking order alone: SWP_NOMOVE and SWP_NOSIZE make the zero position and size
    // ignored. A control the form lacks is skipped.
    if (HWND control = GetDlgItem(form, id))
        SetWindowPos(control, top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

ButtonRecord Button(u16 command, u16 bitmap, const char* text, u8 flags)
{
    ButtonRecord record = MakeButtonRecord(command, bitmap, flags, 0);
    // The texts passed in this file are empty or a single space, so strncpy fills the rest of
    // these bytes with zeros.
    std::strncpy(record.text, text, kButtonTextSize - 1);
    record.textColor = 0x000000;
    record.backColor = 0xFFFFFF;
    return record;
}

}  // namespace

void CConcordanceResultView::Close()
{
    // Read before the base class closes the view. The pointer leads into the preferences record,
    // where ShowLookup finds the line again when it is called without a text.
    if (m_topLine)
        *m_topLine = TopLine();
    CControlTextView::Close();
}

void CConcordanceToolbar::BuildButtons()
{
    SetBitmapSize(16, 16);
    SetDrawTextFlags(1, 1);
    const ButtonRecord buttons[] = {Button(kConcordanceMatchCountCommand, 0, " ", kButtonAutoSize),
                                    Button(kConcordanceBackCommand, 0, "", kButtonDisabled)};
    AddButtons(2, buttons);
    // Must come before the SetButtonHidden calls below, which bring the form's own buttons back
    // into view.
    HideAllButFirst();
    SetButtonBitmap(kConcordanceBackCommand, 1230);
    SetButtonHidden(kConcordanceBackCommand, false);
    SetButtonDisabled(kConcordanceBackCommand, false);
    SetButtonHidden(kConcordanceMatchCountCommand, false);
    // The count button stays off until OnMatchCount brings a count that is neither zero nor final.
    SetButtonDisabled(kConcordanceMatchCountCommand, true);
    SendMessage(TB_AUTOSIZE);
}

CConcordanceForm::CConcordanceForm(CStudyHost& host)
    : CPALForm(kConcordanceFormID),
      m_toolbar(new CConcordanceToolbar(this)),
      m_host(&host),
      m_entry(this, kConcordanceEntryBar, kConcordanceLookupCombo, 0, 0),
      m_view(this, &host.Prefs().concordanceTopLine),
      m_searchBar(this, kConcordanceSearchBar),
      m_formatter(&m_context, &host.SearchResult(), this),
      m_inputPanel(host.InputPanelWatcher(), this)
{
    // Joined here and not in the initializer list because m_formatter is declared after m_view and
    // does not exist yet while the view is built. The formatter in turn holds a pointer to
    // m_context, which RunLookup fills, so the context's address must stay the same for the form's
    // life.
    m_view.SetFormatter(&m_formatter);
}

CConcordanceForm::~CConcordanceForm()
{
    // Members are destroyed in reverse order, so the formatter goes before the view. The view must
    // give up its text here, while the formatter it asks for styles is still alive.
    m_view.SetText(nullptr);
    delete m_toolbar;
}

void CConcordanceForm::SetDisplayFromPrefs()
{
    // Changes settings only and searches nothing. Callers put a text into the view afterwards,
    // through ShowText or RunLookup, to have it laid out with the new values.
    const ReaderPrefs& prefs = m_host->Prefs();
    m_formatter.SetDisplay({prefs.showVerseExcerpt != 0, prefs.concordanceBold != 0, prefs.wordsBefore, prefs.wordsAfter});
    m_view.SetTextSize(prefs.concordanceTextSize);
}

void CConcordanceForm::OnOpen()
{
    FrmEraseForm(m_hWnd);
    // The three registrations here are undone in OnClose. A listener added here needs its removal
    // there, or the range or the host would keep a pointer to a form that deletes itself.
    m_host->Range().AddListener(this);
    m_host->AddSearchListener(this);
    m_directionHandlers.Append(this);
    FrmSetFocus(m_hWnd, kConcordanceLookupCombo);
    // The search reads no more of the Lookup text than this, and the line holds no more.
    SendMessageW(::GetDlgItem(m_hWnd, kConcordanceLookupCombo), CB_LIMITTEXT, kLookupTextBytes - 1, 0);
    m_entry.SetHistory(m_host->Prefs().searchHistory);
    // The "edit..." row leads to the expression form: its pick arrives in HandleEvent as
    // entryCurrentPickEvent.
    char editRow[sizeof kEditRow];
    std::memcpy(editRow, kEditRow, sizeof editRow);
    const HistoryItem edit{editRow, nullptr, 0};
    m_entry.SetCurrentEntry(&edit);
    m_toolbar->BuildButtons();
    const ButtonRecord search = Button(kSearchCommand, 1228, "", 0);
    m_searchBar.AddButtons(1, &search, 0);
    m_searchBar.SetRowHeight(0, kSearchBarRowHeight);
    m_formatter.Clear();
    SetDisplayFromPrefs();
    ShowText(m_formatter.LoadMessage(kConcordanceHelpText));
}

void CConcordanceForm::OnUpdate()
{
    PalRect display;
    WinGetDisplayExtent(&display.width, &display.height);
    WinSetBounds(m_hWnd, &display);
    // The Lookup row stands on the menu bar, as the other forms' bottom rows do; the search
    // button's bar ends at the screen's right edge and the entry bar stops where it starts.
    const i16 w = display.width, h = BottomAboveMenuBar(m_hWnd, display.height);
    // With w = 240 and h = 268 the entry bar starts at x 52, y 242 and is 164 wide, so it ends at
    // 216, where the search bar begins. The view runs from y 16 to 239, just above that row, and
    // the label from x 1 to 51, just before the entry bar.
    const PalRect entry{52, i16(h - 26), i16(w - 76), 25};
    const PalRect view{1, 16, i16(w - 2), i16(h - 45)};
    const PalRect searchBar{i16(w - 24), i16(h - 24), 24, 24};
    const PalRect label{1, i16(h - 22), i16(w - 190), 15};
    FrmSetObjectBounds(m_hWnd, kConcordanceEntryBar, &entry);
    FrmSetObjectBounds(m_hWnd, kConcordanceResultView, &view);
    FrmSetObjectBounds(m_hWnd, kConcordanceSearchBar, &searchBar);
    FrmSetObjectBounds(m_hWnd, kConcordanceLookupLabel, &label);
    m_view.Update();
    // IsScrollable is asked after the view has been updated to its new bounds. The scroll bar is
    // put behind the other controls, not hidden, when the text fits.
    StackControl(m_hWnd, kConcordanceResultScrollBar, m_view.IsScrollable());
    for (u16 id : {kConcordanceResultView, kConcordanceEntryBar, kConcordanceSearchBar, kConcordanceLookupLabel})
        FrmShowObject(m_hWnd, id);
    // The open's erase painted over the label: it stands above the form and is drawn again.
    StackControl(m_hWnd, kConcordanceLookupLabel, true);
    if (HWND label = ::GetDlgItem(m_hWnd, kConcordanceLookupLabel))
        InvalidateRect(label, nullptr, TRUE);
    // The entry bar's field is the Lookup combo box's edit part: typed text goes there.
    FrmSetFocus(m_hWnd, kConcordanceLookupCombo);
    // The field takes the entry bar's width less 13 for the clear button. At w = 240 that is 164 -
    // 13 = 151. fixedWidth is one byte, so the value is capped: at w = 480 the 391 becomes 255
    // instead of wrapping round.
    const i16 fieldWidth = entry.width > 13 ? i16(entry.width - 13) : 0;
    ButtonRecord buttons[] = {Button(0, 0, "", 0), Button(kEntryClearCommand, 1010, "", 0)};
    buttons[0].fixedWidth = u8(fieldWidth > 255 ? 255 : fieldWidth);
    m_entry.SetButtons(buttons, 2);
    m_toolbar->OnOwnerUpdate();
}

void CConcordanceForm::OnClose()
{
    m_toolbar->OnOwnerClose();
    // Writes the history back to the preferences, from which the next OnOpen fills the line and
    // ShowLookup takes the newest entry.
    m_entry.GetHistory(m_host->Prefs().searchHistory);
    m_host->RemoveSearchListener(this);
    m_host->Range().RemoveListener(this);
    m_directionHandlers.Resize(0);
}

bool CConcordanceForm::PreHandleEvent(PalEvent* event)
{
    if (event->eType == keyDownEvent && IsLookupEditingKey(event->data.keyDown.chr))
        return false;
    // Enter, from the keyboard or the input panel, searches as the search button does.
    if (event->eType == keyDownEvent && event->data.keyDown.chr == VK_RETURN) {
        // The key is used up here, so Enter never reaches the direction handlers.
        RunLookup();
        PostRelayout();
        return true;
    }
    return DispatchDirectionKey(&m_directionHandlers, event);
}

bool CConcordanceForm::OnDirection(u32 direction)
{
    const bool down = direction == kDirectionPageDown || direction == kDirectionLineDown;
    i32 step;
    // A page moves one line less than the lines wholly in view, so one line stays as an anchor: 12
    // whole lines give a step of 11. The minimum of 1 keeps paging alive in a very low view.
    if (direction == kDirectionPageUp || direction == kDirectionPageDown)
        step = std::max<i32>(i32(m_view.GetVisibleLineCount(true)) - 1, 1);
    else if (direction == kDirectionLineUp || direction == kDirectionLineDown)
        step = 1;
    else
        return true;
    if (down) {
        // The text's last line in view: wholly for a page, at all for a line.
        const u16 shown = m_view.GetVisibleLineCount(direction == kDirectionPageDown);
        if (m_view.LayoutComplete() && u32(m_view.TopLine()) + shown >= m_view.Lines().Count())
            return true;
    } else {
        step = std::min<i32>(step, m_view.TopLine());
        if (step == 0)
            return true;
    }
    m_view.ScrollBy(i16(down ? step : -step));
    if (CScrollBarGadget* bar = m_view.ScrollBar())
        bar->UpdateScrollBar();
    return true;
}

bool CConcordanceForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case entryChangedEvent:
        // Typing or picking a history row does not search; the search button does.
        return true;
    case entryCurrentPickEvent:
        EditExpression();
        return true;
    case buttonBarSelectEvent: {
        const ButtonBarSelection selection = ReadButtonBarSelection(*event);
        if (selection.gadgetID != kConcordanceSearchBar)
            return false;
        if (selection.commandID == kSearchCommand)
            RunLookup();
        PostRelayout();
        return true;
    }
    case textViewTapEvent: {
        const TextViewTap tap = ReadTextViewTap(*event);
        if (tap.viewID != kConcordanceResultView)
            return false;
        // Packs the point as VerseLocationAt expects it: x 10, y 20 becomes 0x0014000A. The u16
        // casts keep a negative x from spreading its sign bits into the y half.
        FollowVerseLink(u32(u16(tap.x)) | u32(u16(tap.y)) << 16);
        return true;
    }
    default:
        return false;
    }
}

void CConcordanceForm::PostRelayout()
{
    // Queued and not run directly, so the new layout comes after the handler that asked for it has
    // returned.
    PalEvent update;
    update.eType = frmUpdateEvent;
    update.data.frmUpdate.formID = kConcordanceFormID;
    update.data.frmUpdate.updateCode = kRelayoutCode;
    EvtAddEventToQueue(&update);
}

void CConcordanceForm::ShowText(void* text)
{
    // Takes over the text block: a view that accepts it owns it from then on, and one that refuses
    // leaves it to be freed here. Callers must not touch the text afterwards.
    if (!m_view.SetText(text))
        MemBlockFree(text);
}

void CConcordanceForm::RunLookup()
{
    // The context is filled afresh for each search, because the modules may have been closed or
    // changed since the last one. A module that is not open is passed as null.
    m_context.concordance = m_host->Concordance().IsOpen() ? m_host->Concordance().Module() : nullptr;
    m_context.strongsConcordance =
        m_host->StrongsConcordance().IsOpen() ? m_host->StrongsConcordance().Module() : nullptr;
    m_context.range = &m_host->Range();
    m_context.versification = m_host->GetVersification();
    BibleSource* bible = m_host->GetMainBible();
    m_context.bible = bible && bible->IsTextOpen() ? bible->TextModule() : nullptr;

    const char* typed = m_entry.GetText();
    if (!typed || !*typed) {
        m_formatter.Clear();
        ShowText(m_formatter.LoadMessage(kConcordanceHelpText));
        m_host->SetSearchMatchCount(0, false);
        return;
    }
    char lookup[kLookupTextBytes] = {};
    // The buffer starts zeroed and at most 127 of its 128 bytes are written, so the text is always
    // terminated.
    std::strncpy(lookup, typed, sizeof lookup - 1);
    bool found = false;
    void* text = m_formatter.RunSearch(lookup, &found);
    // A Lookup text without a word ("!", "((") leaves the view empty; no count of the search
    // before stands beside it.
    if (!text)
        m_host->SetSearchMatchCount(0, false);
    // Only a lookup that found something enters the history, so mistyped words do not push out
    // useful ones.
    if (found) {
        const HistoryItem item{lookup, nullptr, 0};
        m_entry.AddToHistory(&item);
    }
    m_formatter.Clear();
    ShowText(text);
}

void CConcordanceForm::ShowLookup(char* text, i16 line)
{
    UpdateAll();
    if (text) {
        m_entry.SetText(text);
    } else {
        // The newest entry of the stored history.
        const char* newest = reinterpret_cast<const char*>(m_host->Prefs().searchHistory);
        // A first byte of 0xFF marks an empty history. The memchr makes sure a terminator lies
        // within the record before its start is read as a string.
        if (static_cast<u8>(newest[0]) != 0xFF && memchr(newest, 0, kEntryHistorySize))
            m_entry.SetText(newest);
    }
    RunLookup();
    PostRelayout();
    // PostRelayout has only queued its update, so the text is laid out here at once to give
    // ScrollBy lines to move through. `line` counts only with a given text; otherwise the top line
    // stored in the preferences is used.
    m_view.Layout(nullptr, nullptr);
    m_view.ScrollBy(text ? line : i16(m_host->Prefs().concordanceTopLine));
    if (CScrollBarGadget* bar = m_view.ScrollBar())
        bar->UpdateScrollBar();
    // The form owns the text passed in, and it is released only here, after the entry line and the
    // search have used it.
    MemBlockFree(text);
}

void CConcordanceForm::EditExpression()
{
    char buffer[kLookupTextBytes] = {};
    if (const char* typed = m_entry.GetText())
        std::strncpy(buffer, typed, sizeof buffer - 1);
    CSearchExpressionForm form(m_host->InputPanelWatcher());
    form.SetBuffer(buffer, sizeof buffer);
    const u16 result = form.RunModal();
    // The form works on a local copy, so leaving it any other way keeps the Lookup text as it was.
    // Done only puts the new text in the line; Search also runs it.
    if (result != kExpressionDone && result != kExpressionSearch)
        return;
    m_entry.SetText(buffer);
    FrmSetFocus(m_hWnd, kConcordanceLookupCombo);
    if (result == kExpressionSearch) {
        RunLookup();
        PostRelayout();
    }
}

void CConcordanceForm::OnToolbarCommand(u16 command)
{
    if (command == kConcordanceBackCommand) {
        m_host->EnterReaderMode(nullptr, true);
        return;
    }
    if (command != kConcordanceMatchCountCommand || !m_view.Text())
        return;
    const u16 count = m_host->SearchMatchCount();
    if (count > kLayOutAfterAsking) {
        FrmAlert(kConcordanceTooManyAlert);
        return;
    }
    // Answer 0 of the alert goes on with the layout; any other leaves the view as it is.
    if (count > kLayOutAllAtOnce && FrmAlert(kConcordanceLongAlert) != 0)
        return;
    m_view.LayoutAll();
    DrawAll();
}

LocationRecord* CConcordanceForm::VerseLocationAt(u32 point)
{
    LocationRecord* link = m_formatter.LinkAt(&m_view, &point);
    if (!link || link->Kind() != 1) {
        LocationRecord::Free(link);
        return nullptr;
    }
    const u32 listLength = link->DataLength();
    // Data layout: the link's reference list padded to an even length, the top line in two bytes,
    // then the Lookup text with its zero. A 5-byte list and "love" give padded 6, the line at 6
    // and 7, the text at 8 to 11 and the zero at 12, so length is 13. The line and the text are
    // the two values ShowLookup takes.
    const u32 padded = listLength + (listLength & 1);
    const char* typed = m_entry.GetText();
    const u32 textLength = typed ? u32(strnlen(typed, kLookupTextBytes - 1)) : 0;
    const u32 length = padded + 2 + textLength + 1;
    u8* data = static_cast<u8*>(MemBlockNew(length));
    LocationRecord* location = nullptr;
    if (data) {
        // Clearing the block supplies both the padding byte and the text's terminator, which are
        // not written separately.
        std::memset(data, 0, length);
        std::memcpy(data, link->Data(), listLength);
        const u16 top = m_view.TopLine();
        std::memcpy(data + padded, &top, 2);
        if (textLength)
            std::memcpy(data + padded + 2, typed, textLength);
        location = LocationRecord::Create(kConcordanceLocationKind, link->Value(), u16(length), data, "");
        // The block is freed right after Create, so the record must not hold on to this pointer.
        MemBlockFree(data);
    }
    LocationRecord::Free(link);
    return location;
}

void CConcordanceForm::FollowVerseLink(u32 point)
{
    if (LocationRecord* location = VerseLocationAt(point))
        m_host->ShowLocationInReader(location);
}

void CConcordanceForm::OnPrefsChanged(const ReaderPrefs*, const ReaderPrefs*)
{
    // Both records are ignored, so any change of preferences searches again. The old text leaves
    // the view before the display settings it was laid out with are replaced.
    m_view.SetText(nullptr);
    SetDisplayFromPrefs();
    RunLookup();
    PostRelayout();
}

void CConcordanceForm::OnDatabasesClosing()
{
    // The record's verses are laid out through the modules' text and tables as the view
    // scrolls and draws: neither the record nor a pointer of the context may outlive them.
    // The modules are closed by now, and the view asks the formatter's style as it lets go.
    m_context = SearchContext{};
    m_view.SetText(nullptr);
    m_formatter.Clear();
    m_host->SetSearchMatchCount(0, false);
}

void CConcordanceForm::OnSelectionApplied()
{
    // Fills the context again from the host after OnDatabasesClosing emptied it, and searches for
    // whatever the Lookup line holds now.
    RunLookup();
    PostRelayout();
}

void CConcordanceForm::OnRangeChanged()
{
    RunLookup();
    PostRelayout();
}

void CConcordanceForm::OnMatchCount(u16 count, bool final)
{
    m_toolbar->SetButtonHidden(kConcordanceBackCommand, false);
    if (count == 0) {
        m_toolbar->SetButtonText(kConcordanceMatchCountCommand, u" ");
        m_toolbar->SetButtonDisabled(kConcordanceMatchCountCommand, true);
        return;
    }
    // A u16 has at most five digits, 65535, so eight characters hold the number and its
    // terminator. The copy below can widen each character by itself because digits are plain
    // ASCII, and the zeroed array ends the string.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%u", unsigned(count));
    char16_t wide[8] = {};
    for (std::size_t i = 0; digits[i]; ++i)
        wide[i] = char16_t(digits[i]);
    m_toolbar->SetButtonText(kConcordanceMatchCountCommand, wide);
    // While the count is not final, a press lays out the rest of the result; a final count only
    // shows its number.
    m_toolbar->SetButtonDisabled(kConcordanceMatchCountCommand, final);
}

// The formatter holds this form as its count host, yet the number lives in the application. The
// form hears of changes through OnMatchCount as a search listener.
void CConcordanceForm::SetSearchMatchCount(u16 count, bool final) { m_host->SetSearchMatchCount(count, final); }

u16 CConcordanceForm::SearchMatchCount() const { return m_host->SearchMatchCount(); }

void CConcordanceFormPpc::DoDataExchange(CDataExchange* dx)
{
    static constexpr u16 kBound[] = {kConcordanceResultView, kConcordanceEntryBar, kConcordanceSearchBar};
    BindGadgetControls(dx, kBound, sizeof kBound / sizeof kBound[0]);
}

BOOL CConcordanceFormPpc::OnInitDialog()
{
    if (!CConcordanceForm::OnInitDialog())
        return FALSE;
    m_toolbar->Create(this, kMenuBarStyle, kMenuBarWindowID);
    if (CMenu* menu = m_toolbar->InsertMenuBar(kConcordanceMenuBarID)) {
        if (CMenu* popup = menu->GetSubMenu(0)) {
            popup->DeleteMenu(0, MF_BYPOSITION);
            // The first popups of the Edit and Book menus, taken out of their menus so that they
            // live on in the bar's.
            const struct {
                u16 id;
                const char16_t* title;
            } subMenus[] = {{IDR_MENU_CONCORDANCE_EDIT, u"Edit"}, {IDR_MENU_CONCORDANCE_BOOK, u"Book"}};
            for (const auto& subMenu : subMenus) {
                CMenu source;
                HMENU sub = LoadMenuResource(&source, subMenu.id) ? ::GetSubMenu(source, 0) : HMENU();
                // A menu that cannot be loaded is left out, and the other one is still added.
                if (!sub)
                    continue;
                ::RemoveMenu(source, 0, MF_BYPOSITION);
                popup->AppendMenu(MF_POPUP, sub.id(), subMenu.title);
            }
        }
        SetMenuHandle(*menu);
    }
    // Above the form's drawing area, which would otherwise paint over them on the first view.
    for (u16 id : {kConcordanceLookupCombo, kConcordanceResultScrollBar, kConcordanceLookupLabel})
        if (HWND control = GetDlgItem(id))
            SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // FALSE tells the dialog manager not to set the focus itself; the form gives it to the Lookup
    // combo box.
    return FALSE;
}

LRESULT CConcordanceFormPpc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == kConcordanceMatchCountCommand || LOWORD(wParam) == kConcordanceBackCommand)) {
        OnToolbarCommand(LOWORD(wParam));
        return 0;
    }
    if (message == WM_SETFOCUS) {
        // The form's window never keeps the focus, so typing goes to the Lookup line whenever the
        // form is activated.
        FrmSetFocus(m_hWnd, kConcordanceLookupCombo);
        return 0;
    }
    return CConcordanceForm::WindowProc(message, wParam, lParam);
}

// The base OnOK is not called: OK asks the whole application to stop and does not end this dialog
// itself.
void CConcordanceFormPpc::OnOK() { PostAppStop(); }

CPALForm* CreateConcordanceForm(CStudyHost& host)
{
    auto* form = new CConcordanceFormPpc(host);
    // Once Create succeeds the form deletes itself on closing, and the caller must not delete it.
    // If Create fails, it is deleted by hand below.
    form->SetAutoDelete(1);
    if (form->Create() != 1) {
        delete form;
        return nullptr;
    }
    return form;
}
