/*
 * Answers from a sorted list of noted verses kept for one range, and refills it when the range or
 * the notes change.
 */
#include "content/userdata/NotedVerses.h"

#include <algorithm>

#include "content/userdata/NotesAccess.h"
#include "content/userdata/NotesDatabase.h"

bool CNotedVerses::Has(u16 verse, u16 first, u16 last)
{
    if (verse < m_first || verse > m_last || m_changeCount != CNotesDatabase::ChangeCount()) {
        m_verses.Resize(0);
        // The range 1..0 contains no verse, so after a failed query the next call asks again.
        m_first = 1;
        m_last = 0;
        if (first > last || !FindNotedVerses(first, last, &m_verses))
            return false;
        // Read after the query, which may itself open and close the database.
        m_changeCount = CNotesDatabase::ChangeCount();
        m_first = first;
        m_last = last;
    }
    return std::binary_search(m_verses.begin(), m_verses.end(), verse);
}
