// The bookmark, highlight and category commands, each writing the references database back
// once it changed it.
#include "reader/annotations/AnnotationCommands.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/system/MemBlock.h"
#include "content/formatters/VerseFormatter.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/annotations/AnnotationCommandHost.h"
#include "reader/annotations/AnnotationForm.h"
#include "reader/annotations/BookmarkOptionsForm.h"
#include "reader/annotations/ChooseCategoryForm.h"
#include "reader/annotations/EditCategoryForm.h"
#include "reader/annotations/HighlightModeForm.h"
#include "reader/annotations/ReferenceChanges.h"
#include "reader/common/ReaderIds.h"

namespace {

constexpr u16 kAlertBindCategory = 1031;
constexpr u16 kAlertGeneralNotEditable = 1033;
constexpr u16 kAlertEmptyBookmark = 1034;
constexpr u16 kAlertNoUsableCategory = 1039;
// FrmCustomAlert answers with the index of the pressed button, counted from 0, so this is the
// first one.
constexpr u16 kAlertOK = 0;
constexpr u16 kLaunchLocationKind = 11;
constexpr u16 kConcordancePassageKind = 9;

// Borrowed, not owned, and null while no source is registered. AddHighlightOfSelection tests it
// only before GetSelection: without a source both positions stay 0 and the command ends at the
// empty-selection alert, ahead of the other uses.
CHighlightSource* g_highlightSource = nullptr;

// The Bookmark Options form stores the category count in the preference to mean "all categories".
// That value is no index, so here it becomes category 0: with 5 categories a stored 3 gives 3, and
// a stored 5 gives 0.
u16 CommandCategory(CAnnotationCommandHost& app, CReferencesDatabase& db)
{
    const u16 current = app.Prefs().currentCategory;
    return current < db.GetCategoryCount() ? current : 0;
}

void RedrawReadingForm() { FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode); }

// In a tap mode some category must stay usable with the main Bible, else the mode goes off.
void CheckTapModeCategory(CAnnotationCommandHost& app, CReferencesDatabase& db)
{
    // CheckCategoryBible answers 0 for a category that may be used with the Bible. Modes 1 and 2
    // depend on the current category alone, so "all categories" (current equal to count) counts as
    // unusable there; the other modes need just one usable category.
    const u32 mode = app.GetTapMode();
    if (mode == 0)
        return;
    const u32 bible = app.GetMainBibleType();
    const u16 count = db.GetCategoryCount();
    bool usable = false;
    if (mode == 1 || mode == 2) {
        const u16 current = app.Prefs().currentCategory;
        usable = current < count && db.CheckCategoryBible(current, bible, nullptr) == 0;
    } else {
        // Starts at 1, so category 0 alone does not keep these modes on, and stops at the first
        // usable category.
        for (u16 c = 1; c < count && !usable; ++c)
            usable = db.CheckCategoryBible(c, bible, nullptr) == 0;
    }
    if (usable)
        return;
    FrmAlert(kAlertNoUsableCategory);
    app.SetTapMode(0);
    RedrawReadingForm();
}

// An unbound category becomes the main Bible's, after asking when it holds items already; its
// name gets the Bible's short name, within the length a category name may have.
bool BindCategoryToMainBible(CAnnotationCommandHost& app, CReferencesDatabase& db, u16 category)
{
    // The result tells the caller whether the category may take the highlight. False means there
    // is no record or the user declined, and nothing was changed; true also covers a category that
    // is already bound and category 0, both left as they are.
    CBookmarkCategory* record = db.GetCategory(category);
    if (!record)
        return false;
    // A copy of the header: changes to it reach the database only through SetCategoryHeader below.
    CategoryHeader header = record->GetHeader();
    // "General" is the common category of every Bible.
    if (header.bibleType != 0 || category == 0)
        return true;
    const u32 bible = app.GetMainBibleType();
    const std::string shortName = BibleShortName(app.GetCatalogue(), bible);
    char name[kEditCategoryNameLength];
    CopyCategoryName(name, sizeof name, record->GetName());
    // The question comes before the first write, so any answer but the first button leaves both
    // header and name untouched. An empty category is bound without asking.
    if (ChainItemCount(db, category) > 0 &&
        FrmCustomAlert(kAlertBindCategory, name, shortName.c_str(), nullptr) != kAlertOK)
        return false;
    header.bibleType = bible;
    const bool markers = app.ShowsCompanionMarkers(nullptr);
    if (markers)
        header.flags |= kBoundWithMarkers;
    db.SetCategoryHeader(category, &header, true);
    const std::string suffix = " - " + shortName + (markers ? "(r)" : "");
    std::string renamed = name;
    // The name is cut, not the suffix: the suffix tells which Bible the category is for.
    const size_t room = sizeof name - 1 > suffix.size() ? sizeof name - 1 - suffix.size() : 0;
    // With a buffer of 32 bytes, for example, 31 characters fit. The suffix " - KJV" takes 6 of
    // them, which leaves 25 for the name, so a name of 30 characters loses its last 5.
    if (renamed.size() > room)
        renamed.resize(room);
    renamed += suffix;
    // Takes effect only when the suffix alone is longer than the buffer allows; room was 0 then,
    // and the suffix itself has to be cut.
    if (renamed.size() > sizeof name - 1)
        renamed.resize(sizeof name - 1);
    db.RenameCategory(category, renamed.c_str(), true);
    return true;
}

// The reference of the range's first verse in full book names, and "-" with the last verse's
// number when the range ends in another verse.
std::string RangeTitle(CAnnotationCommandHost& app, const BookmarkRange& range)
{
    std::string title;
    // The text is a block the caller owns, so it is copied and freed here. The scan for its end is
    // bounded by the block's size, so a text that fills its block without a terminator is not read
    // past the end.
    if (char* reference = app.GetVerseReferenceText(range.startVerse)) {
        title.assign(reference, strnlen(reference, MemBlockSize(reference)));
        MemBlockFree(reference);
    }
    if (range.endVerse != range.startVerse) {
        u16 book = 0, chapter = 0, verse = 0;
        app.GetVersification()->SplitVerseIndex(range.endVerse, &book, &chapter, &verse);
        // SplitVerseIndex counts verses from 0 while the title shows them from 1: a split verse of
        // 17 is written as "-18".
        title += "-" + std::to_string(verse + 1);
    }
    return title;
}

// Turns the history's current item into a bookmark in the command's category. The record made for
// it belongs to this function and is freed whatever AddItem answers; the database is written back
// only when the item was stored.
void AddBookmarkOfHistory(CAnnotationCommandHost& app, CReferencesDatabase& db)
{
    CHistoryList* history = db.GetHistory();
    const LocationRecord* current = history ? history->GetCurrent() : nullptr;
    LocationRecord* bookmark = current ? BookmarkOfHistoryItem(current) : nullptr;
    if (!bookmark)
        return;
    const u16 category = CommandCategory(app, db);
    if (db.AddItem(category, category, bookmark, nullptr, true) != kNoCategory)
        CommitReferences(db);
    LocationRecord::Free(bookmark);
    app.NotifyMarksChanged();
    RedrawReadingForm();
}

// Works in stages: read the selection, settle the category, bind it to the main Bible, map the
// selection to verses, store the range and show its chapter. The exits before the range is stored
// leave the selection in place, so the user can try again.
void AddHighlightOfSelection(CAnnotationCommandHost& app, CReferencesDatabase& db)
{
    u16 start = 0, end = 0;
    if (g_highlightSource)
        g_highlightSource->GetSelection(&start, &end);
    if (start == 0 && end == 0) {
        FrmAlert(kAlertEmptyBookmark);
        RedrawReadingForm();
        return;
    }
    u16 category = CommandCategory(app, db);
    // From mode 3 up the user picks the category for each highlight; modes 1 and 2 take the
    // current one. Leaving the chooser any other way than OK ends the command before anything is
    // written.
    if (app.GetTapMode() >= 3) {
        CChooseCategoryFormPpc chooser(app);
        if (chooser.RunModal() != kChooseCategoryOK)
            return;
        category = chooser.m_nChosenCategory;
    }
    const bool bound = BindCategoryToMainBible(app, db, category);
    // Committed at once because binding may have changed the category's header and name, and the
    // exits below return without another commit.
    CommitReferences(db);
    if (!bound) {
        RedrawReadingForm();
        return;
    }
    BookmarkRange range{};
    if (!g_highlightSource->MapSelection(start, end, &range)) {
        RedrawReadingForm();
        return;
    }
    // Tested again after the mapping: positions that differ on screen can fall on the same offset
    // of the verse text once the inserted markers are left out.
    if (range.startVerse == range.endVerse && range.startOffset == range.endOffset) {
        FrmAlert(kAlertEmptyBookmark);
        RedrawReadingForm();
        return;
    }
    const std::string title = RangeTitle(app, range);
    // The range itself is the record's data, which LocationOfMark later reads back through
    // Range(). The record's value is the first verse.
    LocationRecord* highlight =
        LocationRecord::Create(kLocationTextRange, range.startVerse, sizeof range, &range, title.c_str());
    if (highlight && db.AddItem(category, category, highlight, nullptr, true) != kNoCategory)
        CommitReferences(db);
    LocationRecord::Free(highlight);
    g_highlightSource->ClearSelection();
    // The category used becomes the current one, whether it was picked in the chooser or replaced
    // a stored "all categories" value.
    app.Prefs().currentCategory = category;
    u8 unit[3];
    WriteChapterUnit(unit, range.startVerse);
    // The move needs a position rather than a text range, so a temporary record for the chapter of
    // the first verse is made, used and freed here.
    if (LocationRecord* chapter = LocationRecord::Create(kLocationBiblePosition, range.startVerse, sizeof unit, unit, "")) {
        app.GoToLocation(chapter, true, 0);
        LocationRecord::Free(chapter);
    }
    app.NotifyMarksChanged();
    RedrawReadingForm();
}

}  // namespace

void SetHighlightSource(CHighlightSource* source) { g_highlightSource = source; }

// Both entries are looked up before the first write, so a false result leaves the range untouched.
bool MapSelectionToRange(CVerseFormatter& formatter, u16 start, u16 end, BookmarkRange* range)
{
    const VerseMapEntry* first = formatter.FindVerseEntryAt(start);
    const VerseMapEntry* last = formatter.FindVerseEntryAt(end);
    if (!first || !last)
        return false;
    range->startVerse = first->verse;
    // The offset counts from the verse's first displayed character: a start of 1215 in a verse
    // displayed from 1200 gives 15. DisplayToTextOffset then converts that number in place from
    // displayed to stored text, so the subtraction has to come first.
    range->startOffset = static_cast<u16>(start - first->textPos);
    formatter.DisplayToTextOffset(first->verse, &range->startOffset, true);
    range->endVerse = last->verse;
    range->endOffset = static_cast<u16>(end - last->textPos);
    formatter.DisplayToTextOffset(last->verse, &range->endOffset, false);
    return true;
}


// The result is a new record that the caller frees with LocationRecord::Free.
LocationRecord* BookmarkOfHistoryItem(const LocationRecord* item)
{
    switch (item->Kind()) {
    case kLocationBiblePosition:
    case kLocationIntroduction:
        return LocationRecord::Clone(item);
    case kLaunchLocationKind:
    case kConcordancePassageKind: {
        const u8* list = static_cast<const u8*>(item->Data());
        // The list's length is checked against the size of the item's data before it is used. A
        // length of 0 yields no bookmark, and data beyond the checked length is not copied.
        const u32 length = CheckedPackedListLength(list, item->DataLength());
        if (length == 0)
            return nullptr;
        return LocationRecord::Create(kLocationBiblePosition, item->Value(), static_cast<u16>(length), list, "");
    }
    // For these kinds only the verse is kept: the item's own data is dropped and a three-byte unit
    // is written from its value.
    case kLocationTappedVerse:
    case kLocationCommentary:
    case kLocationRibbon:
    case kLocationBookmarkTapPosition: {
        u8 unit[3];
        WriteEndUnit(unit, item->Value());
        return LocationRecord::Create(kLocationBiblePosition, item->Value(), sizeof unit, unit, "");
    }
    default:
        return nullptr;
    }
}

// Builds a new record in both cases, so the result belongs to the caller and does not depend on
// the mark staying in the database.
LocationRecord* LocationOfMark(const LocationRecord* item, u16 kind)
{
    if (item->Kind() == kLocationTextRange) {
        const BookmarkRange range = item->Range();
        u8 unit[3];
        WriteChapterUnit(unit, range.startVerse);
        return LocationRecord::Create(kind, range.startVerse, sizeof unit, unit, "");
    }
    return LocationRecord::Create(kind, item->Value(), item->DataLength(), item->Data(), item->Text());
}

void RunBookmarksCommand(CAnnotationCommandHost& app)
{
    CReferencesDatabase* db = app.GetReferencesDatabase();
    if (!db || !db->IsOpen())
        return;
    const u16 before = app.Prefs().currentCategory;
    const u32 mode = app.GetTapMode();
    // Made while the form still exists and used after it is gone. The inner block ends the form's
    // life before the mode check and the move to another place.
    LocationRecord* shown = nullptr;
    {
        CBookmarkOptionsFormPpc form(app);
        if (form.RunModal() == kBookmarkGoTo && form.m_pChosenItem) {
            shown = LocationOfMark(form.m_pChosenItem, mode != 0 ? kLocationBookmarkTapPosition : kLocationBiblePosition);
            // The chosen mark becomes the cursor item, which is also the row the Bookmark Options
            // form selects when it lists the items again.
            db->SetCursor(form.m_nChosenCategory, form.m_pChosenItem);
        } else if (mode != 0 && app.Prefs().currentCategory != before && !db->BrowsesAll()) {
            // In a tap mode the cursor belongs to the category being browsed, so another current
            // category invalidates it, unless all categories are browsed.
            db->ResetCursor();
        }
    }
    // The form can change the current category and the categories themselves, so the mode is
    // checked again once it has closed, whether or not a mark was chosen.
    CheckTapModeCategory(app, *db);
    if (shown) {
        // Uses the mode read before the form ran: the move is pushed only when no tap mode was on
        // at that time, even if the check above has just turned the mode off.
        app.GoToLocation(shown, mode == 0, 0);
        LocationRecord::Free(shown);
    }
    app.NotifyMarksChanged();
}

void AddToBookmarksCommand(CAnnotationCommandHost& app)
{
    CReferencesDatabase* db = app.GetReferencesDatabase();
    if (!db || !db->IsOpen())
        return;
    if (app.GetTapMode() == 0)
        AddBookmarkOfHistory(app, *db);
    else
        AddHighlightOfSelection(app, *db);
}

void EditCategoryCommand(CAnnotationCommandHost& app)
{
    CReferencesDatabase* db = app.GetReferencesDatabase();
    if (!db || !db->IsOpen())
        return;
    const u16 category = CommandCategory(app, *db);
    // Category 0 is treated like a missing record, so both end at the same alert. A stored "all
    // categories" value arrives here as 0 too.
    CBookmarkCategory* record = category == 0 ? nullptr : db->GetCategory(category);
    if (!record) {
        FrmAlert(kAlertGeneralNotEditable);
        return;
    }
    // Copied by value, because it is needed again for MakeHeader after the category has been
    // renamed.
    const CategoryHeader old = record->GetHeader();
    CEditCategoryFormPpc form(app);
    form.LoadCategory(record->GetName(), old);
    if (form.RunModal() != kEditCategoryOK)
        return;
    db->RenameCategory(category, form.m_szName, true);
    CategoryHeader header = form.MakeHeader(&old);
    db->SetCategoryHeader(category, &header, true);
    // One commit covers both the new name and the new header.
    CommitReferences(*db);
    app.NotifyMarksChanged();
    RedrawReadingForm();
}

void TapModeCommand(CAnnotationCommandHost& app)
{
    const u16 mode = RunTapModeForm(static_cast<u16>(app.GetTapMode()));
    // An unchanged mode is not set again, so leaving the form without a change has no effect on
    // the application.
    if (mode != app.GetTapMode())
        app.SetTapMode(mode);
}
