/*
 * Tries the verses after start one by one, wrapping to the table's first; a search without a match
 * ends only when the round meets start again.
 */
#include "content/references/BookTableView.h"
#include "reader/mainform/VerseRound.h"

#include "content/references/Versification.h"

u16 FindNextVerseRound(const Versification& versification, BookTable bookTable, u16 start,
                       const std::function<bool(u16)>& matches)
{
    u16 verse = start;
    do {
        verse = versification.NextVerse(bookTable, verse);
        if (verse == kNoVerse)
            verse = versification.FirstVerse(bookTable);
        // An empty table has no first verse either.
        if (verse == kNoVerse)
            return kNoVerse;
        if (matches(verse))
            return verse;
    } while (verse != start);
    return kNoVerse;
}
