// The search expression: which bytes make terms, the parse into positive and negative terms
// with their phrase groups, and the expansion of alternatives and wildcards into forms.
#pragma once

#include <array>

#include "study/concordance/SearchTermList.h"

class CBibleTextModule;
class CWordIndexSection;

// Letters and digits (as unsigned bytes), the Bible's own word characters when a Bible is
// given, and the operators '*', '?', '+' and '|'. A key number in brackets right behind such
// characters ("lord(2)") belongs to their term too.
bool IsSearchTermChar(char c, CBibleTextModule* bible);
// The Bible's word-character test; without a Bible, letters and digits.
bool IsWordChar(char c, CBibleTextModule* bible);
// The same test for every byte at once, for the walks over verse texts.
using WordCharTable = std::array<bool, 256>;
WordCharTable MakeWordCharTable(CBibleTextModule* bible);
// The length of the word of a form: all of it, or what stands before a key number in brackets
// behind it ("lord(2)": the index keeps LORD apart under it, and it stands for the word lord).
u32 FormWordLength(const char* form);
// Whether the text starts with one of the forms' words (compared folded as keys are) and the byte
// after it is no word character. *matched, when given, gets the length that matched.
bool WordStartsWithAny(const WordCharTable& wordChars, const char* forms, const char* text, u32* matched = nullptr);

// A size-prefixed copy of the term with every '|' made a NUL.
char* SplitAlternatives(const char* term);
// Builds out's forms from in's terms: alternatives split, wildcards expanded over the index
// (null: no wildcard expansion). out takes over in's term array.
bool ExpandSearchTerms(SearchTermList* in, SearchTermList* out, CWordIndexSection* index);
// False (outputs untouched) when the expression holds no term; otherwise each output holds
// exactly this expression's terms of its polarity, expanded.
bool ParseSearchExpression(const char* expression, SearchTermList* positive, SearchTermList* negative,
                           CBibleTextModule* bible, CWordIndexSection* index);
