// The terms of a search expression: each term's forms (NUL-separated, closed by an empty
// string once expanded) and its phrase group, in two blocks the list owns.
#pragma once

#include "PAL/system/PalTypes.h"

constexpr u8 kNoPhraseGroup = 0;
constexpr u8 kLastPhraseGroup = 9;

struct SearchTerm {
    char* forms;
    u8 phraseGroup;  // 0 outside a phrase, else 1..9
};
static_assert(sizeof(SearchTerm) == 2 * sizeof(void*));

struct SearchTermList {
    u8 hasPhrase = 0;
    i32 count = 0;
    SearchTerm* terms = nullptr;  // MemBlock of count terms
    char* text = nullptr;         // MemBlock holding every form

    SearchTermList() = default;
    ~SearchTermList() { Clear(); }
    SearchTermList(const SearchTermList&) = delete;
    SearchTermList& operator=(const SearchTermList&) = delete;

    // Frees both blocks and zeroes every field.
    void Clear();
};
