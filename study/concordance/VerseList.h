// Verse lists: strictly ascending u16 verse indexes in a size-prefixed block, null for the
// empty list, combined by merge walks, in place where the result can only shrink.
#pragma once

#include "PAL/system/MemBlock.h"
#include "content/references/Versification.h"

using VerseList = VerseIndex*;

// No list grows beyond this many verses, so that a result record of two bytes a verse stays
// within 16-bit sizes.
constexpr u32 kVerseListCap = 32000;

inline u32 VerseCount(const VerseIndex* list) { return list ? MemBlockSize(list) / 2 : 0; }

// Sets the list's length to n verses; n = 0 frees it and makes it null.
void ShrinkVerseList(VerseList* a, u32 n);
// a := a AND b; b null means empty.
void IntersectVerseLists(VerseList* a, const VerseIndex* b);
// a := a OR b, keeping the kVerseListCap lowest verses; true when verses were left out.
bool UniteVerseLists(VerseList* a, const VerseIndex* b);
// a := a minus b.
void SubtractVerseList(VerseList* a, const VerseIndex* b);
// Cuts the list to its kVerseListCap lowest verses; true when it was longer.
bool CapVerseList(VerseList* a);
// The union of many lists through one bit per verse, capped as UniteVerseLists is; the lists
// stay the caller's. *cut is set when verses were left out.
VerseList UniteManyVerseLists(const VerseIndex* const* lists, u32 count, bool* cut);
// A stored list no Bible can have (more verses than the versification, not strictly
// ascending, beyond the last verse) is malformed.
bool IsWellFormedVerseList(const VerseIndex* list);

// Keeps the verses for which keep(verse) holds, in place.
template <typename Keep>
void FilterVerseList(VerseList* a, Keep keep)
{
    const u32 n = VerseCount(*a);
    u32 kept = 0;
    for (u32 i = 0; i < n; ++i)
        if (keep((*a)[i]))
            (*a)[kept++] = (*a)[i];
    ShrinkVerseList(a, kept);
}
