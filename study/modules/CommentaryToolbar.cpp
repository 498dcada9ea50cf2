// The commentary-level selector's items, and the levels offered for the current verse.
#include "study/modules/CommentaryToolbar.h"

#include <iterator>

#include "content/references/LocationRecord.h"
#include "content/references/Versification.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "study/StudyHost.h"
#include "study/modules/CommentaryManager.h"

namespace {

// Offers the commentary levels that exist for the verse the user stands at, and shows the deepest.
// Open hands over the fixed item table. After that UpdateButtons does the work: it takes the
// current location from the history, asks the commentary manager about book, chapter and verse
// entries, and sets item states, current item and visibility from the answers.
constexpr SelectorItemEntry kCommentaryItems[] = {
    {kCommentaryItemNone, 1304, 1},
    {kCommentaryItemVerse, 1208, 0},
    {kCommentaryItemChapter, 1204, 0},
    {kCommentaryItemBook, 1200, 0},
};

constexpr u16 kLocationConcordancePassage = 9;
constexpr u16 kLocationLaunchVerse = 11;

// The kinds that stand at a verse of the text the commentary can follow.
bool IsVersePosition(u16 kind)
{
    return kind == kLocationBiblePosition || kind == kLocationConcordancePassage || kind == kLocationLaunchVerse;
}

}  // namespace

CCommentaryToolbar::CCommentaryToolbar(CPALForm* form, u16 gadgetID, CStudyHost& host)
    : CMenuBarListSelector(form, gadgetID, kCommentaryFirstControlID, kCommentarySecondControlID,
                           kCommentaryFirstMenuCommand),
      m_host(&host)
{
}

void CCommentaryToolbar::Open()
{
    SetItems(static_cast<u16>(std::size(kCommentaryItems)), kCommentaryItems);
    CMenuBarListSelector::Open();
}

void CCommentaryToolbar::UpdateButtons()
{
    CReferencesDatabase* references = m_host->GetReferencesDatabase();
    CHistoryList* history = references ? references->GetHistory() : nullptr;
    const LocationRecord* current = history ? history->GetCurrent() : nullptr;
    // With no open text or no current location the selector keeps its former items and visibility.
    if (!m_host->GetMainBible()->IsTextOpen() || !current)
        return;
    bool book = false, chapter = false, verse = false;
    // For another kind of location Value() is not read as a verse index; the three flags stay
    // false and the selector is hidden.
    if (IsVersePosition(current->Kind())) {
        const u16 index = current->Value();
        u16 b = 0, c = 0, v = 0;
        m_host->GetVersification()->SplitVerseIndex(index, &b, &c, &v);
        CommentaryManager* commentary = m_host->GetCommentaryManager();
        book = commentary->HasBookEntry(b);
        chapter = commentary->HasChapterEntry(m_host->GetVersification()->GlobalChapterIndex(b, c));
        verse = commentary->HasVerseEntry(index);
    }
    SetItemEnabled(kCommentaryItemBook, book);
    SetItemEnabled(kCommentaryItemChapter, chapter);
    SetItemEnabled(kCommentaryItemVerse, verse);
    // The deepest level wins: with book and chapter entries but no verse entry, the chapter item
    // becomes current while the verse item stays disabled.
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
