// The application's menu commands, shared by the menus of the reading and concordance forms
// and by the command toolbar.
#include "content/references/BookTableView.h"
#include "reader/app/ReaderApp.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/RibbonList.h"
#include "reader/about/AboutBooksForm.h"
#include "reader/about/AboutBox.h"
#include "reader/annotations/AnnotationCommands.h"
#include "reader/annotations/EditMorphologyRuleStyle.h"
#include "reader/annotations/RibbonCommands.h"
#include "reader/common/BiblePosition.h"
#include "reader/navigation/ActivateBooksForm.h"
#include "reader/prefs/PrefsCommands.h"
#include "resources/bible/concordance_ids.h"
#include "resources/bible/mainform_ids.h"
#include "study/concordance/ConcordancePrefsForm.h"
#include "study/concordance/SearchRangeForm.h"
#include "study/morphology/GreekHighlightRuleForm.h"

namespace {

// GoToRibbon shows this when it would have to make a ribbon but the current place is missing or is
// no Bible position.
constexpr u16 kAlertReadingNeedsBible = 1010;

// The Book menus' database choices, each opening Activate Books on its kind.
struct DatabaseCommand {
    u16 id;
    u32 kind;
};

// RunMenuCommand searches this table before its handler table, so an id listed in both would open
// Activate Books and never reach its handler.
constexpr DatabaseCommand kDatabaseCommands[] = {
    {IDM_BOOK_BIBLE, kKindBible},
    {IDM_BOOK_COMPLEMENTARY, kKindComplementary},
    {IDM_BOOK_BIBLE_NOTES, kKindBibleNotes},
    {IDM_BOOK_COMMENTARY, kKindCommentary},
    {IDM_BOOK_CROSS_REFERENCES, kKindCrossReferences},
    {IDM_BOOK_STRONGS_LEXICONS, kKindStrongsLexicon},
    {IDM_BOOK_REFERENCE_RESOURCES, kKindReferenceResources},
    {IDM_BOOK_IMAGES, kKindImages},
    {IDM_CONCORDANCE_CHOOSE_CONCORDANCE, kKindConcordance},
    {IDM_CONCORDANCE_CHOOSE_STRONGS, kKindStrongsConcordance},
};

}  // namespace

// The result says whether the id has a row in either table, not whether the command did anything:
// a handler that returns early still counts as handled. AppHandleEvent passes this result on as
// its answer to the menu event.
bool CReaderApp::RunMenuCommand(u16 id)
{
    for (const DatabaseCommand& row : kDatabaseCommands) {
        if (row.id == id) {
            // The form does not open here: the request goes through the event queue, and
            // AppPreviewEvent calls ChooseDatabase when it comes round, after this command has
            // returned.
            PostChooseDatabase(row.kind);
            return true;
        }
    }
    // Every other command's handler; the table lives here so that it may name private members.
    struct HandlerRow {
        u16 id;
        // Handlers take no argument and return nothing, so a command that needs a parameter gets a
        // small wrapper, as OnPrevious and OnNext are for OnHistoryStep.
        void (CReaderApp::*run)();
    };
    static constexpr HandlerRow kHandlers[] = {
        {IDM_BOOK_ABOUT_BOOKS, &CReaderApp::OnAboutBooks},  // form 1800
        {IDM_CONCORDANCE_ABOUT_BOOKS, &CReaderApp::OnAboutBooks},
        {IDM_BOOK_ABOUT_BOX, &CReaderApp::ShowAboutBox},  // form 5200
        {IDM_CONCORDANCE_ABOUT_BOX, &CReaderApp::ShowAboutBox},
        {IDM_EDIT_TEXT_PREFS, &CReaderApp::OnTextPreferences},  // form 1400
        {IDM_EDIT_VIEW_PREFS, &CReaderApp::OnViewPreferences},  // form 1399
        {IDM_EDIT_TOOLBAR_PREFS, &CReaderApp::OnToolbarPreferences},  // form 2600
        {IDM_CONCORDANCE_PREFS, &CReaderApp::OnConcordancePreferences},
        {IDM_EDIT_HIGHLIGHT_GREEK, &CReaderApp::OnSetHighlightGreek},
        {IDM_CONCORDANCE_SEARCH_RANGE, &CReaderApp::OnSearchRange},
        {IDM_VIEW_PREVIOUS, &CReaderApp::OnPrevious},
        {IDM_VIEW_NEXT, &CReaderApp::OnNext},
        {IDM_VIEW_BOOKMARKS, &CReaderApp::OnBookmarks},
        {IDM_VIEW_ADD_TO_BOOKMARKS, &CReaderApp::OnAddToBookmarks},
        {IDM_VIEW_EDIT_CATEGORY, &CReaderApp::OnEditCategory},
        {IDM_VIEW_NOTES, &CReaderApp::OnNotes},
        {IDM_VIEW_EDIT_NOTE, &CReaderApp::OnEditNote},
        {IDM_READ_START_READING, &CReaderApp::OnStartReading},
        {IDM_READ_TEXT_PREFS, &CReaderApp::OnReadTextPreferences},  // reading Text Preferences, form 1400
        {IDM_READ_VIEW_PREFS, &CReaderApp::OnReadViewPreferences},  // reading View Preferences, form 1399
        {IDM_READ_SPEED, &CReaderApp::OnSpeed},  // form 2500
        {IDM_READ_RIBBON_MARKS, &CReaderApp::OnRibbonMarks},  // form 2300
        {IDM_READ_ADD_RIBBON_MARK, &CReaderApp::OnAddRibbonMark},
    };
    for (const HandlerRow& row : kHandlers) {
        if (row.id == id) {
            (this->*row.run)();
            return true;
        }
    }
    return false;
}

// Previous and Next: through the history, or in a tap mode through the bookmarks and
// highlights.
void CReaderApp::OnHistoryStep(bool forward)
{
    // The start goes on even when this database cannot be opened, and both the history and the
    // marks come from it.
    if (!m_referencesDb.IsOpen())
        return;
    if (m_nTapMode == 0) {
        CHistoryList* history = m_referencesDb.GetHistory();
        // The call itself moves the history's position, and a false result ends the command with
        // the shown place unchanged. GetCurrent below must therefore come after it.
        if (!history || !(forward ? history->Forward() : history->Back()))
            return;
        // Nothing is pushed, because the history already stands on this entry. The last argument
        // carries the direction, 2 for forward and 1 for back, while the other moves in this file
        // pass 0.
        if (LocationRecord* current = history->GetCurrent())
            GoToLocation(current, false, forward ? 2 : 1);
        return;
    }
    // As with the history, the step moves a cursor first, and GetCursorItem then reads the mark it
    // landed on.
    if (!(forward ? m_referencesDb.NextMark() : m_referencesDb.PreviousMark()))
        return;
    const LocationRecord* item = m_referencesDb.GetCursorItem();
    if (!item)
        return;
    // The mark is turned into a separate location record that this method owns. It has to live
    // until GoToLocation returns and is freed right after.
    LocationRecord* shown = LocationOfMark(item, kLocationBookmarkTapPosition);
    if (!shown)
        return;
    GoToLocation(shown, false, 0);
    LocationRecord::Free(shown);
}

void CReaderApp::OnPrevious() { OnHistoryStep(false); }

void CReaderApp::OnNext() { OnHistoryStep(true); }

// The leading colons are needed: inside the class the plain name finds this member, which takes no
// arguments, and hides the free function.
void CReaderApp::ShowAboutBox() { ::ShowAboutBox(m_nMode, m_pInputPanelWatcher); }

void CReaderApp::OnAboutBooks() { ShowAboutBooks(m_modules, m_pInputPanelWatcher); }

void CReaderApp::OnTextPreferences() { RunTextPreferences(*this); }

void CReaderApp::OnViewPreferences() { RunViewPreferences(*this); }

void CReaderApp::OnToolbarPreferences() { RunToolbarPreferences(*this); }

void CReaderApp::OnReadTextPreferences() { RunReadingTextPreferences(*this); }

void CReaderApp::OnReadViewPreferences() { RunReadingViewPreferences(*this); }

void CReaderApp::OnSpeed() { RunReadingSpeed(*this); }

void CReaderApp::OnConcordancePreferences() { RunConcordancePrefsForm(*this); }

void CReaderApp::OnSearchRange() { RunSearchRangeForm(*this); }

void CReaderApp::OnSetHighlightGreek()
{
    // The style's form is this application's.
    RunGreekHighlightRules(*this, [this](StoredHighlightStyle& style, const char* name) {
        return EditStyleRecord(*this, style, name);
    });
}

void CReaderApp::OnBookmarks() { RunBookmarksCommand(*this); }

void CReaderApp::OnRibbonMarks() { RibbonMarksCommand(*this); }

// A bookmark of the current place, or in a tap mode a highlight of the text selection.
void CReaderApp::OnAddToBookmarks() { AddToBookmarksCommand(*this); }

// The notes forms want the input panel up while they run.
void CReaderApp::WithInputPanel(void (*run)(const u16* verse), const u16* verse)
{
    // The panel's state is remembered so that it can be put back: one that was already up stays
    // up, and one raised here is lowered again. Without a watcher the form simply runs with the
    // panel left alone.
    bool wasShown = m_pInputPanelWatcher && m_pInputPanelWatcher->IsPanelShown();
    if (m_pInputPanelWatcher && !wasShown)
        m_pInputPanelWatcher->ShowPanel(true);
    // The callback is a plain function pointer, so the lambdas passed in cannot capture; what they
    // need comes through the verse pointer, which is null for the notes list.
    run(verse);
    if (m_pInputPanelWatcher && !wasShown)
        m_pInputPanelWatcher->ShowPanel(false);
}

void CReaderApp::OnNotes()
{
    WithInputPanel([](const u16*) { ShowNotesList(); }, nullptr);
    // Sent without asking whether the list was edited, so listeners must accept a call when
    // nothing has changed.
    NotifyNotesChanged();
}

void CReaderApp::OnEditNote()
{
    u16 verse = GetCurrentVerse();
    // 0xFFFF stands for no current verse, which leaves no key to file a note under.
    if (verse == 0xFFFF)
        return;
    WithInputPanel([](const u16* key) { EditNoteForVerse(key); }, &verse);
    // When the reader marks verses that have notes, going to the current place again brings the
    // text in line with the edit. Nothing is pushed, so the history gains no second entry for the
    // same place.
    if (m_nMode == kProductReader && m_prefs.display.markUserNotes) {
        if (const LocationRecord* current = m_userDatabases.CurrentHistoryItem())
            GoToLocation(current, false, 0);
    }
    NotifyNotesChanged();
}

bool CReaderApp::GoToRibbon(u32 id)
{
    CRibbonList* ribbons = m_referencesDb.GetRibbons();
    if (!ribbons)
        return false;
    // A ribbon that exists already is made current and shown; the rest of the method runs only for
    // an id not yet in the list.
    if (LocationRecord* ribbon = ribbons->FindById(id)) {
        ribbons->SetCurrent(ribbon);
        GoToLocation(ribbons->GetCurrent(), true, 0);
        return true;
    }
    // A new ribbon takes its position from the current history entry, so that entry must exist and
    // be of a kind whose value is a Bible position.
    const LocationRecord* current = m_userDatabases.CurrentHistoryItem();
    if (!current || !IsBiblePositionKind(current->Kind())) {
        FrmAlert(kAlertReadingNeedsBible);
        return false;
    }
    // The id is stored as the record's data, four bytes long, with an empty text.
    LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, current->Value(), sizeof id, &id, "");
    bool added = ribbon && ribbons->Add(ribbon);
    // The local record is released whether or not it was added, so from here on the ribbon is
    // reached only through the list's GetCurrent.
    LocationRecord::Free(ribbon);
    if (!added || !ribbons->GetCurrent())
        return false;
    GoToLocation(ribbons->GetCurrent(), true, 0);
    return true;
}

// Reading starts from the reading ribbon (id 0), made at the current verse the first time.
void CReaderApp::OnStartReading()
{
    const LocationRecord* current = m_userDatabases.CurrentHistoryItem();
    // If the current place is already a ribbon, whatever its id, reading goes on from there.
    // Otherwise ribbon 0 is shown or made, and a failure there ends the command.
    if ((!current || current->Kind() != kLocationRibbon) && !GoToRibbon(0))
        return;
    // Messages still waiting after the move are handled before the listeners hear that reading
    // runs.
    DrainMessages();
    StartReading();
}

void CReaderApp::OnAddRibbonMark()
{
    CRibbonList* ribbons = m_referencesDb.GetRibbons();
    if (!ribbons)
        return;
    // An id that no ribbon has yet sends GoToRibbon down its creating path, which also shows the
    // alert when there is no Bible position to mark.
    GoToRibbon(NewRibbonId(*ribbons));
}

char* CReaderApp::GetVerseReferenceText(u16 verse) const
{
    BookTable bookTable = GetMainBookTable();
    if (!bookTable)
        return nullptr;
    // The formatter works on a packed list, so the single verse is written as a list of one
    // three-byte end unit.
    u8 unit[3];
    WriteEndUnit(unit, verse);
    return m_referenceFormatter.FormatList(bookTable, unit, true, true);
}

void CReaderApp::OnEditCategory() { EditCategoryCommand(*this); }

// Reached from AppPreviewEvent once the request posted by PostChooseDatabase is taken from the
// queue.
void CReaderApp::ChooseDatabase(u32 kind) { RunActivateBooksForm(*this, kind); }
