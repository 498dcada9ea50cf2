// The search over the concordances: the verses of words, of a term's forms and of all terms,
// the search range, the phrase check against the Bible text, the book order, and the whole
// evaluation of an expression. The engine keeps no state; what it reads comes in a context.
#pragma once

#include "content/references/BookTableView.h"
#include "study/concordance/SearchExpression.h"
#include "study/concordance/SearchTermList.h"
#include "study/concordance/TextVerseWords.h"
#include "study/concordance/VerseList.h"

class CBibleTextModule;
class CConcordanceModule;
class SearchRange;
class Versification;

struct SearchContext {
    CConcordanceModule* concordance = nullptr;         // null or unopened: skipped
    CConcordanceModule* strongsConcordance = nullptr;  // likewise
    const SearchRange* range = nullptr;                // null: every book
    const Versification* versification = nullptr;
    CBibleTextModule* bible = nullptr;  // the Bible of the main pane, null when none is open
    // Set when a list was cut at kVerseListCap, so that the user can be told.
    bool cut = false;
    // The Bible's word characters, made on first use for the Bible they were made of.
    mutable WordCharTable wordChars{};
    mutable CBibleTextModule* wordCharsOf = nullptr;
    mutable bool wordCharsReady = false;

    // The verses' words as entries, read from the Bible's text for the phrase check and kept.
    mutable TextVerseWords textWords;

    const WordCharTable& WordChars() const
    {
        if (!wordCharsReady || wordCharsOf != bible) {
            wordChars = MakeWordCharTable(bible);
            wordCharsOf = bible;
            wordCharsReady = true;
        }
        return wordChars;
    }
};

// Forms are cut to this many bytes before they are looked up.
constexpr u32 kMaxFormLength = 63;

// The verses of one word in the concordance and the Strong's concordance, united.
VerseList LookUpWordVerses(SearchContext& context, const char* word);
// The union over a term's forms; the walk ends at the first empty form.
VerseList FindVersesWithAnyForm(SearchContext& context, const char* forms);
// The intersection over the terms of a list.
VerseList FindVersesWithAllTerms(SearchContext& context, const SearchTermList* terms);
void FilterVersesBySearchRange(const SearchContext& context, VerseList* list);
// True for every verse when the list has no phrase; false for a verse the Bible lacks.
bool VerseMatchesPhrases(const SearchContext& context, VerseIndex verse, const SearchTermList* terms);
// Keeps the verses that pass; may leave an empty block (not null) behind.
VerseList FilterVersesByPhrases(const SearchContext& context, VerseList list, const SearchTermList* terms);
// Reorders the list by the concordance's book order; verses of books it does not list stay
// behind, ascending.
void OrderVersesByBookList(const SearchContext& context, VerseList list);
// The book table that orders and names the verses found: the concordance's, or the Strong's
// concordance's when only that one is open; null when neither is.
BookTable ResultBookTable(const SearchContext& context);

// Parses and evaluates an expression: false when it holds no term (positive untouched, the
// result null). Otherwise positive holds its positive terms (phrases still to be checked by
// the caller) and *result the verses found in book order, null for none.
bool EvaluateSearchExpression(SearchContext& context, const char* expression, SearchTermList* positive,
                              VerseList* result);
