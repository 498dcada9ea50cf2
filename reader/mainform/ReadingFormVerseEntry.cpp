// The main form's side of direct verse entry: the labels echo every change, and a book picked
// from the suggestions ends the entry and shows that book at the current chapter.
#include <algorithm>

#include "content/references/Versification.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"

void CReadingForm::OnVerseEntryChanged()
{
    m_menuBar.RefreshLabels();
    RequestRelayout();
}

void CReadingForm::OnBookSuggestionPicked(u16 book)
{
    const Versification* versification = m_host->GetVersification();
    const u16 chapters = versification->ChaptersInBook(book);
    if (chapters == 0)
        return;
    u16 currentBook = 0, chapter = 0, verse = 0;
    // Without a current verse the book opens at its first chapter.
    if (const u16 current = m_host->GetCurrentVerse(); current != kNoVerse)
        versification->SplitVerseIndex(current, &currentBook, &chapter, &verse);
    m_verseEntry.End(false);
    m_host->GoToChapterOf(versification->VerseIndex(book, std::min<u16>(chapter, static_cast<u16>(chapters - 1)), 0));
}
