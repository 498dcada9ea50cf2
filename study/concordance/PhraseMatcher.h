// The phrase check of a verse: every phrase group of a term list must meet consecutive words
// of the verse. With a concordance that lists each verse's words as index entries for the
// Bible being read, the check compares entries; where it does not, a phrase of one-word forms
// compares the numbers of the words read from the text once (TextVerseWords); otherwise the
// check reads the verse text.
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
    // A form as the verse words know it: its entry's code in their blocks (kNoWordCode for an
    // entry in no listed verse) and the words it spans ("lord's" two).
    // A form of one word of word characters also has the number the words read from the text
    // give it (TextVerseWords::kNoWord for none).
    struct IndexedForm {
        u32 code;
        u8 span;
        u16 textWord;
    };
    struct Member {
        const SearchTerm* term;
        std::vector<IndexedForm> forms;
    };
    using Group = std::vector<Member>;

    // What the verse words say of a verse: it matches, it does not, or only its text can tell.
    enum class WordsAnswer { Matches, Fails, AskTheText };

    void PlanVerseWords();
    bool MatchesText(VerseIndex verse);
    WordsAnswer MatchesWords(const std::uint8_t* block, std::uint32_t size);
    void PlanOneWordForms();
    template <VerseWordsForm kForm>
    WordsAnswer MatchesOneWordForms(const std::uint8_t* block, std::uint32_t size) const;
    bool MatchesOneWordNumbers(const u16* words, u32 count) const;

    const SearchContext& m_context;
    bool m_checks;
    std::array<Group, kLastPhraseGroup + 1> m_groups;  // by group number, 0 unused
    const CVerseWordsSection* m_words = nullptr;
    // Whether every form is a key of one word of word characters with a number of the text's words.
    bool m_textWordsAnswer = false;
    // The groups the words are checked against, and the widest span of their forms.
    std::vector<u8> m_wordGroups;
    u32 m_widestSpan = 0;
    // Per group, a ring of the members that may begin at each coming word (bit m: member m).
    static constexpr u32 kRing = 64;
    std::array<std::array<std::uint64_t, kRing>, kLastPhraseGroup + 1> m_due{};
    // Where every form is one word and all members fit one mask, the groups are one bit string
    // (member m of all groups in order is bit m) shifted along the words: a code's members
    // (and a text word number's), the groups' first and last members.
    struct CodeMembers {
        u32 code;
        std::uint64_t members;
    };
    static std::uint64_t MembersAt(const std::vector<CodeMembers>& known, u32 code);
    static void AddMembers(std::vector<CodeMembers>* known, u32 code, std::uint64_t members);
    std::vector<CodeMembers> m_codeMembers;
    // The coded walk's view of m_codeMembers by a unit's lead byte (its continuation bit
    // cleared): the members of each one-byte code, and the lead bytes of the longer codes.
    std::array<std::uint64_t, 128> m_unitMembers{};
    std::array<bool, 128> m_wideLeads{};
    std::vector<CodeMembers> m_textWordMembers;
    std::uint64_t m_firstMembers = 0;
    std::uint64_t m_lastMembers = 0;
};
