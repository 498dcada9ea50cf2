// The phrase check of a verse: every phrase group of a term list must meet consecutive words
// of the verse. With a concordance that lists each verse's words as index entries for the
// Bible being read, the check compares entries; otherwise it reads the verse text.
#pragma once

#include <array>
#include <vector>

#include "content/modules/VerseWordsSection.h"
#include "study/concordance/ConcordanceSearch.h"

class PhraseMatcher {
public:
    PhraseMatcher(const SearchContext& context, const SearchTermList* terms);

    // True for every verse when the list has no phrase or no Bible is open; false for a
    // verse the Bible lacks.
    bool Matches(VerseIndex verse);
    // Whether the check compares index entries (for the tests and benchmarks).
    bool UsesVerseWords() const { return m_words != nullptr; }

private:
    // A form as the verse words know it: its entry and the words it spans ("lord's" two).
    struct IndexedForm {
        u16 entry;
        u8 span;
    };
    struct Member {
        const SearchTerm* term;
        std::vector<IndexedForm> forms;
    };
    using Group = std::vector<Member>;

    void PlanVerseWords();
    bool MatchesText(VerseIndex verse);
    bool MatchesWords(const VerseWordList& words) const;

    const SearchContext& m_context;
    const SearchTermList* m_terms;
    bool m_checks;
    std::array<Group, kLastPhraseGroup + 1> m_groups;  // by group number, 0 unused
    const CVerseWordsSection* m_words = nullptr;
    VerseWordList m_verseWords;
};
