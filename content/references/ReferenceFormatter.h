// Packed reference lists judged against the book table of the text being read: display text
// with book names, chapter and verse numbers, the verse indexes they cover, their counts and
// membership, equality, and whether the text can show them.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class Versification;

class ReferenceFormatter {
public:
    explicit ReferenceFormatter(const Versification* versification) : m_versification(versification) {}

    // New size-prefixed text of the whole list, ending in a NUL; the size counts the NUL only
    // when nulTerminate. "N/A reference." when the text can show none of it.
    char* FormatList(BookTable bookTable, const u8* list, bool nulTerminate, bool fullNames) const;
    // New size-prefixed text of the reference at *cursor (no terminator); the cursor moves to
    // the next reference, or to null after the last.
    char* FormatReference(BookTable bookTable, const u8** cursor, bool fullNames) const;
    // New size-prefixed u16 array of the verses the list covers, in list order; null when the
    // list lies outside the text or memory runs out.
    u16* ExpandList(BookTable bookTable, const u8* list) const;
    u16* ExpandReference(const u8** cursor) const;
    u32 CountListVerses(BookTable bookTable, const u8* list) const;
    bool ListContainsVerse(BookTable bookTable, const u8* list, u16 verse) const;
    bool ListsEqual(const u8* a, const u8* b) const;
    bool IsListNotAvailable(BookTable bookTable, const u8* list) const;
    bool IsListOutsideText(BookTable bookTable, const u8* list) const;
    // Writes {first verse of the book, 'I'} and returns that verse.
    u16 WriteIntroUnit(u8* dst, u16 book) const;

private:
    struct Output;
    struct FormatState;

    // Calls visit(verse) for every verse of the reference at unit; returns the count.
    template <typename Visit>
    u32 VisitReferenceVerses(const u8* unit, Visit visit) const;
    bool ReferenceCovers(const u8* unit, u16 verse) const;
    bool IsReferenceHidden(BookTable bookTable, const u8* unit) const;
    bool IsSectionLacking(BookTable bookTable, u16 verse) const;
    void FormatOne(BookTable bookTable, const u8** cursor, bool fullNames, FormatState* state, Output* out) const;

    const Versification* m_versification;
};
