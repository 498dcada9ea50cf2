// What the main form does when the application announces a change: the panes' sources and
// texts for a new location, the scroll to a verse, the bookmark pre-selection, and the
// refreshes on preference, selection, tap-mode and mark changes.
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"
#include "study/modules/CommentaryManager.h"

namespace {

// A passage record's data as the formatter reads it: a whole-chapter or introduction unit,
// or a reference list that ends within the record. Records come from the stored history.
bool HoldsWholeReference(const LocationRecord* record)
{
    const u8* data = record->Data();
    const u32 length = record->DataLength();
    // The length is tested before the data is read, so an empty or cut-off record is refused
    // instead of being read past its end.
    if (length < kUnitSize)
        return false;
    if (UnitKind(data) == kWholeChapter || UnitKind(data) == kIntroduction)
        return true;
    return CheckedPackedListLength(data, length) != 0;
}

}  // namespace

// Takes whatever was shown out of both panes, so that no formatter keeps records or links of a
// text that is gone. OnLocation calls it before showing a new place, OnDatabasesClosing before the
// sources go, and reading mode at its start and end.
void CReadingForm::Release()
{
    m_verseFormatter1.ClearRecords();
    m_verseFormatter2.ClearRecords();
    m_commentaryFormatter.ClearLinks();
    m_strongsFormatter.ClearLinks();
    m_articleFormatter.Clear();
    m_pane1.SetFormatter(nullptr);
    // ShowBiblePassage adds this listener again. The commentary, ribbon and introduction cases of
    // OnLocation do not.
    m_pane1.RemoveListener(&m_selection);
    m_pane1.SetText(nullptr);
    m_pane2.SetFormatter(nullptr);
    m_pane2.SetText(nullptr);
    // Release can also run while another form is active, for instance when the databases close.
    // The selectors are then left alone.
    if (FrmGetActiveFormID() == kReadingFormID)
        ShowSelectors(false);
}

void CReadingForm::ShowPane1Passage(const u8* reference)
{
    m_pane1.SetFormatter(&m_verseFormatter1);
    // The formatter gets the address of this method's own copy of the pointer, so ShowPassages can
    // still use its pointer for the second pane whatever happens to this one.
    void* text = m_verseFormatter1.BuildPassageText(&reference);
    // A text that the pane does not accept still belongs to the caller and has to be freed here.
    if (text && !m_pane1.SetText(text))
        MemBlockFree(text);
}

void CReadingForm::ShowPassages(const u8* reference)
{
    ShowPane1Passage(reference);
    BibleSource* second = m_host->GetSecondBible();
    // Without a second text the second pane stays as Release left it, with no formatter, and
    // IsSplitView then reports a single view.
    if (!second->IsTextOpen())
        return;
    m_pane2.SetFormatter(&m_verseFormatter2);
    void* text = m_verseFormatter2.BuildPassageText(&reference);
    if (text && !m_pane2.SetText(text))
        MemBlockFree(text);
}

void CReadingForm::ShowBiblePassage(const LocationRecord* record)
{
    m_pane1.AddListener(&m_selection);
    ShowSelectors(true);
    // With unusable data the first pane gets its formatter but no text, and the second pane is not
    // touched.
    if (!HoldsWholeReference(record)) {
        m_pane1.SetFormatter(&m_verseFormatter1);
        return;
    }
    ShowPassages(record->Data());
}

void CReadingForm::ShowCommentary(const LocationRecord* record)
{
    m_pane1.SetFormatter(&m_commentaryFormatter);
    ShowSelectors(false);
    // These defaults stand when the record has fewer than the four bytes that hold level and
    // entry: the first entry at verse level.
    u16 level = kCommentaryVerse;
    u16 entry = 0;
    if (record->DataLength() >= 2 * sizeof(u16)) {
        // The record's data is plain bytes, so the two values are copied out and not read through
        // a u16 pointer, which would need alignment.
        std::memcpy(&level, record->Data(), sizeof level);
        std::memcpy(&entry, record->Data() + sizeof level, sizeof entry);
    }
    const u16 verse = record->Value();
    // The record's value is a verse index, but entries are looked up by a key that fits the level:
    // book, chapter counted over the whole Bible, or the verse itself. PageCommentary works out
    // the same key to count entries, so the two must agree.
    const u16 place = level == kCommentaryBook      ? m_host->GetVersification()->BookOfVerse(verse)
                      : level == kCommentaryChapter ? m_host->GlobalChapterOfVerse(verse)
                                                    : verse;
    void* text = GetCommentaryText(m_commentaryFormatter, place, level, entry);
    if (text && !m_pane1.SetText(text))
        MemBlockFree(text);
    m_host->SetTapMode(0);
}

void CReadingForm::OnLocation(const LocationRecord* record)
{
    // A new place looks at the notes file once, in case another writer changed it.
    RecheckHeldNotes();
    Release();
    // A null record leaves the panes empty. It must return here, because PreSelect reads the
    // record's kind.
    if (!record) {
        RequestRelayout();
        return;
    }
    switch (record->Kind()) {
    case kLocationBiblePosition:
    case 9:
    case 11:
    case kLocationBookmarkTapPosition: ShowBiblePassage(record); break;
    case kLocationCommentary: ShowCommentary(record); break;
    case kLocationRibbon: {
        // The ribbon's chapter in the first pane only, even while the view is split.
        ShowSelectors(false);
        u8 unit[kUnitSize];
        WriteChapterUnit(unit, record->Value());
        ShowPane1Passage(unit);
        break;
    }
    case kLocationIntroduction:
        ShowSelectors(false);
        if (HoldsWholeReference(record))
            ShowPane1Passage(record->Data());
        else
            m_pane1.SetFormatter(&m_verseFormatter1);
        m_menuBar.RefreshLabels();
        m_commandBar.RefreshButtons();
        m_tips.RefreshRegions();
        break;
    default: break;
    }
    // Comes after the text is set, since the selection is made of positions in that text.
    PreSelect(record);
    RequestRelayout();
}

// Selects the bookmark under the references cursor in the first pane, either a stored text range
// or a whole verse. This needs a tap mode other than 0 and a bookmark tap location; everything
// else ends with the selection reset.
void CReadingForm::PreSelect(const LocationRecord* record)
{
    CReferencesDatabase* references = m_host->GetReferencesDatabase();
    const LocationRecord* item = references && m_host->GetTapMode() != 0 ? references->GetCursorItem() : nullptr;
    if (!item || record->Kind() != kLocationBookmarkTapPosition) {
        m_selection.Reset();
        return;
    }
    // The whole text is laid out before the lookups, because the bookmark may lie beyond the part
    // on screen.
    m_pane1.LayoutAll();
    const VerseMapEntry* first = nullptr;
    const VerseMapEntry* last = nullptr;
    u16 startOffset = 0, endOffset = 0;
    if (item->Kind() == kLocationTextRange && item->DataLength() >= sizeof(BookmarkRange)) {
        const BookmarkRange range = item->Range();
        startOffset = range.startOffset;
        endOffset = range.endOffset;
        // Converts the stored offset in place, from the verse's own text to the text as displayed.
        // It still counts from the start of the verse.
        m_verseFormatter1.TextToDisplayOffset(range.startVerse, &startOffset);
        m_verseFormatter1.TextToDisplayOffset(range.endVerse, &endOffset);
        // The map may grow while the second verse is looked up: keep the first's position.
        first = m_verseFormatter1.FindVerseEntry(range.startVerse);
        const u16 firstPos = first ? first->textPos : 0;
        last = first ? m_verseFormatter1.FindVerseEntry(range.endVerse) : nullptr;
        if (first && last) {
            // For example, a first verse at 200 with offset 12 and a last verse at 260 with offset
            // 5 select 212 to 265.
            m_selection.Select(static_cast<u16>(firstPos + startOffset), static_cast<u16>(last->textPos + endOffset));
            return;
        }
    } else if (item->Kind() == kLocationBiblePosition) {
        // A whole verse runs from its own entry to that of the next verse index: with verse 500 at
        // 1200 and verse 501 at 1290, the selection is 1200 to 1290. Both entries are needed.
        first = m_verseFormatter1.FindVerseEntry(item->Value());
        const u16 firstPos = first ? first->textPos : 0;
        last = first ? m_verseFormatter1.FindVerseEntry(static_cast<u16>(item->Value() + 1)) : nullptr;
        if (first && last) {
            m_selection.Select(firstPos, last->textPos);
            return;
        }
    }
    // Offsets of an earlier text would select whatever now stands there.
    m_selection.Reset();
}

void CReadingForm::OnVerse(u16 verse)
{
    if (m_pane1.HasText())
        m_pane1.ScrollToAnchor(verse);
    // In single-pane mode the second pane may still hold a text, but it is not scrolled.
    if (m_pane2.HasText() && m_host->Prefs().singlePane == 0)
        m_pane2.ScrollToAnchor(verse);
    m_commentarySelector.UpdateButtons();
    m_menuBar.RefreshLabels();
    m_commandBar.RefreshButtons();
    m_tips.RefreshRegions();
    RequestRelayout();
}

void CReadingForm::OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs*)
{
    const u32 textSize = now->display.textSize;
    // The braced list needs one element type, so both panes are cast to the type of the popup's
    // view.
    for (CTextView* view : {static_cast<CTextView*>(&m_pane1), static_cast<CTextView*>(&m_pane2), m_popup.GetTextView()}) {
        // The old text is dropped before the size changes and is not rebuilt here; ShowPassages or
        // ShowCommentary sets a new one when a location is shown.
        view->SetText(nullptr);
        view->SetTextSize(textSize);
    }
    m_commandBar.RefreshButtons();
    m_commandBar.RefreshToggleButtons();
    m_tips.RefreshRegions();
}

void CReadingForm::OnNotesChanged() { m_menuBar.RefreshLabels(); }

void CReadingForm::OnSelectionApplied()
{
    m_commandBar.RefreshToggleButtons();
    m_tips.RefreshRegions();
    m_selection.Reset();
    m_highlight1.ClearCache();
    m_highlight2.ClearCache();
    ReaderPrefs& prefs = m_host->Prefs();
    // A non-zero result from CheckCategoryBible means that the current category does not go with
    // the main Bible, and the choice falls back to 0. Category 0 itself is not checked.
    if (CReferencesDatabase* references = m_host->GetReferencesDatabase();
        references && prefs.currentCategory != 0 && prefs.currentCategory < references->GetCategoryCount() &&
        references->CheckCategoryBible(prefs.currentCategory, m_host->GetMainBibleType(), nullptr) != 0)
        prefs.currentCategory = 0;
    SetTapModeChecked(0);
}

void CReadingForm::OnDatabasesClosing() { Release(); }

void CReadingForm::OnTapMode()
{
    const u32 mode = m_host->GetTapMode();
    m_tapModeSelector.SetCurrentItem(static_cast<u8>(mode));
    m_tapModeSelector.AddHistory(static_cast<u8>(mode));
    if (HMENU menu = MenuHandle()) {
        // One of the two copy commands is enabled at a time: the active verse in mode 0, the
        // highlight in the other modes.
        EnableMenuItem(menu, kCopyActiveVerseCommand, MF_BYCOMMAND | (mode ? MF_GRAYED : MF_ENABLED));
        EnableMenuItem(menu, kCopyHighlightCommand, MF_BYCOMMAND | (mode ? MF_ENABLED : MF_GRAYED));
        if (mode == 0)
            if (CReferencesDatabase* references = m_host->GetReferencesDatabase())
                references->SetCursor(0xFFFF, nullptr);
    }
    m_commandBar.RefreshButtons();
}

void CReadingForm::OnMarksChanged()
{
    // Both caches are emptied so that marks looked up before the change are not used again.
    m_highlight1.ClearCache();
    m_highlight2.ClearCache();
    m_commandBar.RefreshButtons();
}
