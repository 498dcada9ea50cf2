// The reading form's own commands: the navigation labels of the menu bar, Select Verse,
// Next Imaged Verse, Highlight Mode, bookmark browsing, the two menu-bar selectors, the pane
// buttons, and the tap-mode setting with the category it needs.
#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/CategoriesForm.h"
#include "reader/annotations/HighlightModeForm.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/mainform/VerseRound.h"
#include "reader/navigation/VerseSelectorForm.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/ImageManager.h"
#include "study/modules/ImageViewerForm.h"
#include "study/modules/VerseImageList.h"

namespace {

constexpr u16 kAlertNoImages = 1025;
constexpr u16 kAlertNoImagedVerse = 1047;
constexpr u16 kAlertChooseCategory = 1036;
constexpr u16 kAlertCreateCategory = 1038;
constexpr u16 kAlertNoCategory = 1039;
constexpr u16 kConcordancePassageKind = 9;
constexpr u16 kLaunchVerseKind = 11;

// Null both when there is no references database and when it is not open, so the callers below
// have one test to make before they touch the history.
CHistoryList* HistoryOf(CReadingHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    return references && references->IsOpen() ? references->GetHistory() : nullptr;
}

// The record belongs to the history: callers read it and never free it, unlike the records made
// with Create or Clone in this file, which are freed after use.
const LocationRecord* CurrentItem(CReadingHost* app)
{
    CHistoryList* history = HistoryOf(app);
    return history ? history->GetCurrent() : nullptr;
}

// Shows the record as a new place of the history and frees it.
void GoToAndFree(CReadingHost* app, LocationRecord* record)
{
    if (!record)
        return;
    // The record must outlive this call, so the free comes after it; the caller's pointer is dead
    // once this function returns.
    app->GoToLocation(record, true, 0);
    LocationRecord::Free(record);
}

LocationRecord* CommentaryRecord(u16 verse, u16 level, u16 entry)
{
    // Level first, entry second, four bytes in all: CommentaryPlace reads them back in this order,
    // so the two functions have to change together.
    const u16 data[2] = {level, entry};
    return LocationRecord::Create(kLocationCommentary, verse, sizeof data, data, "");
}

// The data of a commentary item: {level, entry}; false for another kind or short data.
bool CommentaryPlace(const LocationRecord* item, u16* level, u16* entry)
{
    // The length is tested before the copies, so a record with fewer than four bytes of data is
    // refused and level and entry keep the caller's values.
    if (item->Kind() != kLocationCommentary || item->DataLength() < 2 * sizeof(u16))
        return false;
    std::memcpy(level, item->Data(), sizeof *level);
    std::memcpy(entry, item->Data() + sizeof *level, sizeof *entry);
    return true;
}

// Form 1200 on the current item's verse; on OK the chapter of the verse chosen.
void SelectAndGoToChapter(CReadingHost* app, u32 mode)
{
    const LocationRecord* current = CurrentItem(app);
    if (!current)
        return;
    // The verse goes in as the place the selector starts from and comes back as the one chosen; it
    // is used only when the selector reports success.
    u16 verse = current->Value();
    if (RunVerseSelector(*app, mode, &verse))
        app->GoToChapterOf(verse);
}

// The nearest Bible place at or before the current history item, copied; the newest item
// is made current again first. Null when the history holds none.
LocationRecord* NearestBiblePlace(CHistoryList* history)
{
    LocationRecord* found = nullptr;
    for (LocationRecord* item = history->GetCurrent(); item; item = history->PreviousItem(item)) {
        const u16 kind = item->Kind();
        if (kind == kLocationBiblePosition || kind == kConcordancePassageKind || kind == kLaunchVerseKind) {
            // A copy, because the item itself stays the history's; the caller frees what it gets.
            found = LocationRecord::Clone(item);
            break;
        }
    }
    // Runs whether or not a place was found, so the walk backwards does not leave an older item
    // current.
    history->MoveToLast();
    return found;
}

// A concordance place carries its list, then at the next even offset the option and the
// word searched for.
void LookUpAgain(CReadingHost* app, const LocationRecord* item)
{
    if (item->Kind() != kConcordancePassageKind)
        return;
    const u32 listLength = CheckedPackedListLength(item->Data(), item->DataLength());
    // Rounds an odd length up to the next even offset and leaves an even one alone: a list of 7
    // bytes puts the option at 8, one of 6 bytes at 6.
    const u32 optionAt = (listLength + 1) & ~1u;
    // At least one byte must follow the option. With a 7-byte list the option takes bytes 8 and 9
    // and the word starts at 10, so data of 10 bytes or fewer is refused, as is a list whose
    // checked length is 0.
    if (listLength == 0 || optionAt + sizeof(i16) >= item->DataLength())
        return;
    i16 option = 0;
    std::memcpy(&option, item->Data() + optionAt, sizeof option);
    const char* word = reinterpret_cast<const char*>(item->Data() + optionAt + sizeof option);
    const u32 room = item->DataLength() - optionAt - sizeof option;
    // strnlen returns room itself when no terminator lies within the data, so a word that is not
    // closed inside the record is never handed on as a string.
    if (strnlen(word, room) < room)
        app->LookUpInConcordance(word, option);
}

// A category can hold marks of the main Bible.
bool IsUsableCategory(CReadingHost* app, u16 category)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    // Category 0 counts as none. The range test comes before the Bible check, so a stored number
    // beyond the present count is turned down without being looked up.
    return category != 0 && references && category < references->GetCategoryCount() &&
           references->CheckCategoryBible(category, app->GetMainBibleType(), nullptr) == 0;
}

bool AnyUsableCategory(CReadingHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    const u16 count = references ? references->GetCategoryCount() : 0;
    // Starts at 1 because 0 is never usable; with no database the count is 0 and the loop does not
    // run.
    for (u16 category = 1; category < count; ++category)
        if (IsUsableCategory(app, category))
            return true;
    return false;
}

// The categories form: the user may make a category current there, or make none.
void ChooseCategoryByForm(CReadingHost& app)
{
    CBookmarkCategoriesFormPpc form(app);
    form.RunModal();
}

// The pictures of the current verse in the viewer; a verse without any opens nothing.
void ShowVersePictures(CReadingHost* app)
{
    const u16 verse = app->GetCurrentVerse();
    if (verse == kNoVerse)
        return;
    VerseImageList* pictures = VerseImageList::Create(app->GetImageManager(), verse);
    // The viewer only gets a pointer to the list. It runs modally and is gone at the end of this
    // block, before the list is destroyed below.
    if (pictures && pictures->Count() > 0) {
        CImageViewerFormPpc viewer(app);
        viewer.SetImageList(pictures);
        viewer.RunModal();
    }
    VerseImageList::Destroy(pictures);
}

}  // namespace

void CReadingForm::RunNavigationCommand(u16 command)
{
    CReadingHost* app = m_host;
    // May be null. The cases that use it test it themselves, because others, such as choosing a
    // Bible or starting to read, work without a current item.
    const LocationRecord* current = CurrentItem(app);
    switch (command) {
    case kNavChooseBible:
        app->PostChooseDatabase(kKindBible);
        return;
    case kNavSelectBook:
        SelectAndGoToChapter(app, kSelectBook);
        return;
    case kNavSelectChapter:
        SelectAndGoToChapter(app, kSelectChapter);
        return;
    case kNavSelectVerse:
        SelectAndGoToChapter(app, kSelectVerse);
        return;
    case kNavBookCommentary:
    case kNavChapterCommentary:
    case kNavVerseCommentary: {
        if (!current)
            return;
        const u16 level = command == kNavBookCommentary      ? kCommentaryBook
                          : command == kNavChapterCommentary ? kCommentaryChapter
                                                             : kCommentaryVerse;
        // Entry 0 is the first entry of the level, the same one at which the previous command
        // stops.
        GoToAndFree(app, CommentaryRecord(current->Value(), level, 0));
        return;
    }
    case kNavPreviousCommentary:
    case kNavNextCommentary: {
        u16 level = 0, entry = 0;
        // Before the first entry there is none to show.
        if (!current || !CommentaryPlace(current, &level, &entry) || (command == kNavPreviousCommentary && entry == 0))
            return;
        // The level and verse stay as they are and only the entry moves: from entry 3 the commands
        // go to 4 or 2.
        const u16 next = command == kNavNextCommentary ? u16(entry + 1) : u16(entry - 1);
        GoToAndFree(app, CommentaryRecord(current->Value(), level, next));
        return;
    }
    case kNavBackToBible: {
        CHistoryList* history = HistoryOf(app);
        if (!history)
            return;
        LocationRecord* found = NearestBiblePlace(history);
        app->GoToLocation(found, true, 0);
        LocationRecord::Free(found);
        return;
    }
    case kNavNote:
        app->RunMenuCommand(IDM_VIEW_EDIT_NOTE);
        return;
    case kNavPictures:
        ShowVersePictures(app);
        return;
    case kNavBackToConcordance:
        if (current)
            LookUpAgain(app, current);
        return;
    case kNavStartReading:
        app->StartReading();
        return;
    case kNavReturnToSender:
        app->PostReturnToSender();
        return;
    case kNavIntroduction: {
        const u16 verse = app->GetCurrentVerse();
        if (verse == kNoVerse)
            return;
        u8 unit[kUnitSize];
        // The introduction is that of the whole book holding the current verse; the unit written
        // here becomes the record's data, while the verse stays its value.
        app->GetReferenceFormatter()->WriteIntroUnit(unit, app->GetVersification()->BookOfVerse(verse));
        GoToAndFree(app, LocationRecord::Create(kLocationIntroduction, verse, sizeof unit, unit, ""));
        return;
    }
    default:
        return;
    }
}

void CReadingForm::OnSelectVerse() { SelectAndGoToChapter(m_host, kSelectBook); }

// One round of the Bible at most: a Bible whose verses have no pictures ends the search
// where it began, and the user is told.
void CReadingForm::OnNextImagedVerse()
{
    ImageManager& images = *m_host->GetImageManager();
    // Having no image module open gets its own alert, distinct from the one for a search that went
    // round without finding a picture.
    if (images.OpenCount() == 0) {
        FrmAlert(kAlertNoImages);
        return;
    }
    const u16 start = m_host->GetCurrentVerse();
    if (start == kNoVerse)
        return;
    const u16 found = FindNextVerseRound(*m_host->GetVersification(), m_host->GetMainBookTable(), start,
                                         [&images](u16 verse) { return images.HasImagesForVerse(verse); });
    if (found != kNoVerse) {
        m_host->GoToChapterOf(found);
        return;
    }
    FrmAlert(kAlertNoImagedVerse);
}

void CReadingForm::OnHighlightMode()
{
    // Tap modes apply to the verse text of the first pane, so nothing happens while that pane
    // shows something else.
    if (m_pane1.Formatter() != &m_verseFormatter1)
        return;
    const u32 current = m_host->GetTapMode();
    const u16 mode = RunTapModeForm(static_cast<u16>(current));
    // An unchanged mode ends here, which spares the user the category alerts and the pane a
    // relayout.
    if (mode == current)
        return;
    SetTapModeChecked(mode);
    RequestRelayout();
}

void CReadingForm::OnToggleBookmarkBrowsing()
{
    CReferencesDatabase* references = m_host->GetReferencesDatabase();
    if (!references || !references->IsOpen())
        return;
    references->SetBrowseAll(!references->BrowsesAll());
    // The switch can leave the cursor without an item; the selection is then dropped and the text
    // laid out again. The command bar is redrawn in either case.
    if (!references->GetCursorItem()) {
        m_selection.Reset();
        RequestRelayout();
    }
    m_commandBar.RefreshButtons();
    m_commandBar.Draw();
}

// Sets the mode first, then makes sure a category fits it, and falls back to mode 0 when the user
// provides none. It does not ask for a relayout: both callers do that afterwards.
void CReadingForm::SetTapModeChecked(u32 mode)
{
    CReadingHost* app = m_host;
    app->SetTapMode(mode);
    bool failed = false;
    if (mode != 0) {
        const bool anyUsable = AnyUsableCategory(app);
        bool mustCreate = false, mustChoose = false;
        // Modes 3 and 4 need only some usable category to exist. The other nonzero modes need the
        // current one to be usable: if it is not, the user chooses among the usable ones, or
        // creates one when there are none.
        if (mode == 3 || mode == 4)
            mustCreate = !anyUsable;
        else if (!IsUsableCategory(app, app->Prefs().currentCategory))
            (anyUsable ? mustChoose : mustCreate) = true;
        if (mustCreate) {
            FrmAlert(kAlertCreateCategory);
            failed = !CreateCategoryByForm(*app);
            if (!failed)
                m_commandBar.RefreshButtons();
        } else if (mustChoose) {
            FrmAlert(kAlertChooseCategory);
            ChooseCategoryByForm(*app);
            // The form can be left without a choice, or with a category that does not suit the
            // main Bible, so the preference is read again rather than taking the visit as success.
            failed = !IsUsableCategory(app, app->Prefs().currentCategory);
            if (!failed)
                m_commandBar.RefreshButtons();
        }
    }
    if (failed) {
        FrmAlert(kAlertNoCategory);
        app->SetTapMode(0);
    }
    // Done after any fallback, so the toggle buttons are refreshed for the mode that finally
    // holds.
    m_commandBar.RefreshToggleButtons();
    m_selection.Reset();
}

void CReadingForm::OnTapModeChosen(u16 mode)
{
    SetTapModeChecked(mode);
    RequestRelayout();
}

void CReadingForm::OnTapModeButton()
{
    // Without this test a count of 0 would turn the index below into 65535.
    if (m_tapModeSelector.GetRecentCount() == 0)
        return;
    // Repeats the item at the highest index of the recent list: with three items, the one at index
    // 2.
    OnTapModeChosen(m_tapModeSelector.GetRecentItem(static_cast<u16>(m_tapModeSelector.GetRecentCount() - 1)));
}

void CReadingForm::OnCommentaryLevelChosen(u8 item)
{
    // Set before the history is looked at, so the selector keeps the choice even when there is no
    // place to show commentary for.
    m_commentarySelector.SetCurrentItem(item);
    const LocationRecord* current = CurrentItem(m_host);
    if (!current)
        return;
    // Item 1 is the book, 2 the chapter, and every other value the verse.
    const u16 level = item == 1 ? kCommentaryBook : item == 2 ? kCommentaryChapter : kCommentaryVerse;
    GoToAndFree(m_host, CommentaryRecord(current->Value(), level, 0));
}

void CReadingForm::OnCommentaryLevelButton()
{
    // Item 0 means no level yet; passed on, it would be taken as the verse level.
    if (m_commentarySelector.CurrentItem() != 0)
        OnCommentaryLevelChosen(m_commentarySelector.CurrentItem());
}

void CReadingForm::OpenSecondPane()
{
    // Only the preference changes here. OnUpdate reads it on the relayout and splits the form,
    // provided the second pane has a formatter.
    m_host->Prefs().singlePane = 0;
    if (const LocationRecord* current = CurrentItem(m_host))
        m_pane2.ScrollToAnchor(current->Value());
    RequestRelayout();
}

void CReadingForm::CloseSecondPane()
{
    // The pane, its scroll bar and the separator are hidden or erased by the relayout, not here.
    m_host->Prefs().singlePane = 1;
    RequestRelayout();
}
