/*
 * Frees a term list's blocks and nulls the pointers, so clearing again frees nothing twice.
 */
#include "study/concordance/SearchTermList.h"

#include "PAL/system/MemBlock.h"

void SearchTermList::Clear()
{
    MemBlockFree(terms);
    MemBlockFree(text);
    terms = nullptr;
    text = nullptr;
    count = 0;
    hasPhrase = 0;
}
