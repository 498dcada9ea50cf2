// The main form's answers to the arrow keys: by verse in split view, by page in the single or
// commentary view (into the neighbouring chapter or commentary entry at the pane's ends), by
// line, and by chapter; chapters and books follow the main Bible's book order.
#include <cstring>

#include "content/references/LocationRecord.h"
#include "content/references/Versification.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"
#include "reader/mainform/ReadingLayout.h"
#include "study/modules/CommentaryManager.h"

namespace {

struct BiblePlace {
    u16 book;
    u16 chapter;
    u16 verse;
};

const LocationRecord* CurrentItem(CReadingHost* app)
{
    CReferencesDatabase* references = app->GetReferencesDatabase();
    CHistoryList* history = references && references->IsOpen() ? references->GetHistory() : nullptr;
    return history ? history->GetCurrent() : nullptr;
}

// The current verse split into its parts; false when no verse is current.
bool CurrentPlace(CReadingHost* app, BiblePlace* place)
{
    const u16 verse = app->GetCurrentVerse();
    if (verse == kNoVerse)
        return false;
    return app->GetVersification()->SplitVerseIndex(verse, &place->book, &place->chapter, &place->verse) != 0;
}

// The chapter before or after, into the previous or next book of the main Bible; false when
// there is none.
bool StepChapter(CReadingHost* app, bool forward, BiblePlace* place)
{
    const Versification& versification = *app->GetVersification();
    const BookTable books = app->GetMainBookTable();
    const u16 chapters = versification.ChaptersInBook(place->book);
    if (forward && place->chapter + 1 < chapters) {
        ++place->chapter;
        return true;
    }
    if (!forward && place->chapter > 0) {
        --place->chapter;
        return true;
    }
    const u16 book = forward ? versification.NextBook(books, place->book) : versification.PreviousBook(books, place->book);
    const u16 bookChapters = book == kNoBook ? 0 : versification.ChaptersInBook(book);
    if (bookChapters == 0)
        return false;
    place->book = book;
    place->chapter = forward ? 0 : static_cast<u16>(bookChapters - 1);
    return true;
}

u16 LastVerse(CReadingHost* app, const BiblePlace& place)
{
    const u8 verses = app->GetVersification()->VersesInChapter(place.book, place.chapter);
    return verses ? static_cast<u16>(verses - 1) : 0;
}

void ShowPlace(CReadingHost* app, const BiblePlace& place)
{
    app->GoToChapterOf(app->GetVersification()->VerseIndex(place.book, place.chapter, place.verse));
}

// The next chapter's first verse, or the previous chapter's last.
void ShowNeighbourChapter(CReadingHost* app, bool forward)
{
    BiblePlace place{};
    if (!CurrentPlace(app, &place) || !StepChapter(app, forward, &place))
        return;
    place.verse = forward ? 0 : LastVerse(app, place);
    ShowPlace(app, place);
}

// The entry before or after on a commentary page, at its level and key; nothing before the
// first entry or after the last.
void PageCommentary(CReadingHost* app, const LocationRecord* item, bool forward)
{
    u16 level = 0, entry = 0;
    if (item->DataLength() < 2 * sizeof(u16))
        return;
    std::memcpy(&level, item->Data(), sizeof level);
    std::memcpy(&entry, item->Data() + sizeof level, sizeof entry);
    if (forward) {
        const u16 verse = item->Value();
        const u16 key = level == kCommentaryBook      ? app->GetVersification()->BookOfVerse(verse)
                        : level == kCommentaryChapter ? app->GlobalChapterOfVerse(verse)
                                                      : verse;
        if (entry + 1 >= app->GetCommentaryManager()->CountEntries(level, key))
            return;
        ++entry;
    } else {
        if (entry == 0)
            return;
        --entry;
    }
    LocationRecord* page = LocationRecord::Clone(item);
    if (!page)
        return;
    std::memcpy(page->Data() + sizeof level, &entry, sizeof entry);
    app->GoToLocation(page, true, 0);
    LocationRecord::Free(page);
}

// The second pane shows the second Bible beside the first.
bool IsSplitView(CReadingForm& form)
{
    return form.Pane2().Formatter() == &form.VerseFormatter2() && form.Reader()->Prefs().singlePane == 0;
}

bool AtTop(CTextView& view) { return view.TopLine() == 0; }

bool AtBottom(CTextView& view)
{
    const u32 lines = view.GetLineCount();
    return lines == 0 || u32(view.GetVisibleLineCount(true)) + view.TopLine() >= lines;
}

}  // namespace

bool CReadingForm::OnDirection(u32 direction)
{
    const bool forward = direction == kDirectionPageDown || direction == kDirectionLineDown ||
                         direction == kDirectionRight;
    switch (direction) {
    case kDirectionPageUp:
    case kDirectionPageDown:
        IsSplitView(*this) ? MoveVerse(forward) : MovePage(forward);
        return true;
    case kDirectionLineUp:
    case kDirectionLineDown:
        ScrollLine(forward);
        return true;
    case kDirectionLeft:
    case kDirectionRight:
        MoveChapter(forward);
        return true;
    default:
        return false;
    }
}

void CReadingForm::MoveChapter(bool forward)
{
    BiblePlace place{};
    if (!CurrentPlace(m_host, &place) || !StepChapter(m_host, forward, &place))
        return;
    place.verse = 0;
    ShowPlace(m_host, place);
}

void CReadingForm::MoveVerse(bool forward)
{
    BiblePlace place{};
    if (!CurrentPlace(m_host, &place))
        return;
    const u16 last = LastVerse(m_host, place);
    if (forward ? place.verse < last : place.verse > 0) {
        place.verse = static_cast<u16>(forward ? place.verse + 1 : place.verse - 1);
    } else {
        if (!StepChapter(m_host, forward, &place))
            return;
        place.verse = forward ? 0 : LastVerse(m_host, place);
    }
    ShowPlace(m_host, place);
}

void CReadingForm::MovePage(bool forward)
{
    const LocationRecord* current = IsPopupShown() ? nullptr : CurrentItem(m_host);
    const u16 kind = current ? current->Kind() : 0;
    if (forward ? AtBottom(m_pane1) : AtTop(m_pane1)) {
        if (kind == kLocationBiblePosition) {
            ShowNeighbourChapter(m_host, forward);
            return;
        }
        if (kind == kLocationCommentary) {
            PageCommentary(m_host, current, forward);
            return;
        }
    }
    const i32 step = ReadingPageLines();
    m_pane1.ScrollBy(static_cast<i16>(forward ? step : -step));
}

void CReadingForm::ScrollLine(bool forward)
{
    if (forward ? AtBottom(m_pane1) : AtTop(m_pane1))
        return;
    const i16 step = forward ? 1 : -1;
    m_pane1.ScrollBy(step);
    if (IsSplitView(*this))
        m_pane2.ScrollBy(step);
}
