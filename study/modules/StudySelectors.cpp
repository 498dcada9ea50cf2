// The two picture selectors of the main form's menu bar: their items, and the commentary
// levels offered for the current verse.
#include <iterator>

#include "content/references/LocationRecord.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"
#include "study/modules/CommentaryManager.h"
#include "study/modules/CommentaryToolbar.h"
#include "study/modules/TapModeToolbar.h"

namespace {

// Supplies the items of two menu bar selectors and keeps the commentary one in step with the
// reading position. UpdateButtons takes the current location from the history, splits its verse
// index into book, chapter and verse, and asks the commentary manager which levels have an entry.
// The answers decide which items are enabled, which is current and whether the selector shows at
// all. The tap-mode selector instead works on two lists that live in the preferences.
constexpr SelectorItemEntry kCommentaryItems[] = {
    {kCommentaryItemNone, 1304, 1},
    {kCommentaryItemVerse, 1208, 0},
    {kCommentaryItemChapter, 1204, 0},
    {kCommentaryItemBook, 1200, 0},
};

// The first field is the mode's id; the ids run 0, 4, 3, 2, 1, so a position in this table is not
// an id.
constexpr SelectorItemEntry kTapModeItems[] = {
    {0, 1288, 0}, {4, 1296, 0}, {3, 1294, 0}, {2, 1292, 0}, {1, 1290, 0},
};

// This and the recent capacity below must not exceed the room the preferences give each list, or
// the selector would write over neighbouring settings.
constexpr u16 kTapModeHistoryCapacity = 5;
constexpr u16 kLocationConcordancePassage = 9;
constexpr u16 kLocationLaunchVerse = 11;

// The kinds that stand at a verse of the text the commentary can follow.
bool IsVersePosition(u16 kind)
{
    return kind == kLocationBiblePosition || kind == kLocationConcordancePassage || kind == kLocationLaunchVerse;
}
constexpr u16 kTapModeRecentCapacity = 3;

}  // namespace

void CCommentaryToolbar::Open()
{
    SetItems(static_cast<u16>(std::size(kCommentaryItems)), kCommentaryItems);
    CMenuBarListSelector::Open();
}

void CCommentaryToolbar::UpdateButtons()
{
    CStudyHost* app = g_pStudyHost;
    CReferencesDatabase* references = app ? app->GetReferencesDatabase() : nullptr;
    CHistoryList* history = references ? references->GetHistory() : nullptr;
    const LocationRecord* current = history ? history->GetCurrent() : nullptr;
    // The host is tested first because the later calls need it; on this return the buttons keep
    // their last state.
    if (!app || !app->GetMainBible()->IsTextOpen() || !current)
        return;
    // A location that is no verse position leaves all three false, which hides the selector below.
    bool book = false, chapter = false, verse = false;
    if (IsVersePosition(current->Kind())) {
        // The value is read as a verse index only after the kind has been checked.
        const u16 index = current->Value();
        u16 b = 0, c = 0, v = 0;
        app->GetVersification()->SplitVerseIndex(index, &b, &c, &v);
        CommentaryManager* commentary = app->GetCommentaryManager();
        book = commentary->HasBookEntry(b);
        // Chapter entries are looked up by a chapter number that runs through all books, so b and
        // c are combined first.
        chapter = commentary->HasChapterEntry(app->GetVersification()->GlobalChapterIndex(b, c));
        verse = commentary->HasVerseEntry(index);
    }
    SetItemEnabled(kCommentaryItemBook, book);
    SetItemEnabled(kCommentaryItemChapter, chapter);
    SetItemEnabled(kCommentaryItemVerse, verse);
    // The narrowest level wins even when a middle one is missing: entries for book and verse but
    // not chapter select the verse.
    const u8 deepest = verse     ? kCommentaryItemVerse
                       : chapter ? kCommentaryItemChapter
                       : book    ? kCommentaryItemBook
                                 : kCommentaryItemNone;
    SetCurrentItem(deepest);
    if (deepest == kCommentaryItemNone)
        Hide(HWND());
    else if (!IsVisible())
        Show(HWND());
}

CTapModeToolbar::CTapModeToolbar(CPALForm* form, u16 gadgetID)
    : CMenuBarSelector(form, gadgetID, kTapModeFirstControlID, kTapModeSecondControlID, RecentList(), HistoryList(),
                       kTapModeHistoryCapacity, kTapModeRecentCapacity, kTapModeFirstMenuCommand)
{
}

// The preferences keep the lists in the selector's layout, cut to their capacities; the
// selector never reads or writes past the capacity it is given.
SelectorIdList* CTapModeToolbar::RecentList()
{
    // Without a host the base still gets a valid list; it is static so that it outlives this call,
    // and its contents are not saved.
    static SelectorIdList unkept{};
    CStudyHost* app = g_pStudyHost;
    return app ? reinterpret_cast<SelectorIdList*>(&app->Prefs().tapModeRecent) : &unkept;
}

SelectorIdList* CTapModeToolbar::HistoryList()
{
    static SelectorIdList unkept{};
    CStudyHost* app = g_pStudyHost;
    return app ? reinterpret_cast<SelectorIdList*>(&app->Prefs().tapModeHistory) : &unkept;
}

void CTapModeToolbar::Open()
{
    SetItems(static_cast<u16>(std::size(kTapModeItems)), kTapModeItems);
    CMenuBarSelector::Open();
}
