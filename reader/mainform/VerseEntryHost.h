// What the verse entry and its book suggestions need of the reader application: the
// versification and the current verse it counts in, the books whose names begin with the
// typed letters, the main Bible and catalogue that name them, and the move to a verse's
// chapter. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"

class BibleSource;
class BookInfoTables;
class Versification;

class CVerseEntryHost {
public:
    virtual const Versification* GetVersification() const = 0;
    virtual u16 GetCurrentVerse() const = 0;
    // The first book, or the next after `book`, whose name begins with the text; kNoBook when none.
    virtual u16 FindBookByPrefix(const char* text) = 0;
    virtual u16 FindNextBookByPrefix(u16 book, const char* text) = 0;
    // Whether the book's short or full name, its leading number left out, begins with the text.
    virtual bool BookNameStartsWith(u16 book, const char* text) = 0;
    virtual void GoToChapterOf(u16 verse) = 0;
    virtual BibleSource* GetMainBible() const = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;

protected:
    ~CVerseEntryHost() = default;
};
