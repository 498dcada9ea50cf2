// What the verse entry and its book suggestions need of the reader application beyond the
// context whose versification, main Bible and catalogue count and name the books: the current
// verse, the books whose names begin with the typed letters, and the move to a verse's chapter.
// The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "study/ReaderContext.h"

class CVerseEntryHost : public virtual CReaderContext {
public:
    virtual u16 GetCurrentVerse() const = 0;
    // The first book, or the next after `book`, whose name begins with the text; kNoBook when none.
    virtual u16 FindBookByPrefix(const char* text) = 0;
    virtual u16 FindNextBookByPrefix(u16 book, const char* text) = 0;
    // Whether the book's short or full name, its leading number left out, begins with the text.
    virtual bool BookNameStartsWith(u16 book, const char* text) = 0;
    virtual void GoToChapterOf(u16 verse) = 0;

protected:
    ~CVerseEntryHost() = default;
};
