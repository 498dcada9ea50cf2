// The words of verses as numbers, read from the Bible's text on first need and kept while the
// search context lives: a phrase of one-word forms is then checked by numbers where the
// concordance leaves a verse to its text (a vocabulary past the numbers of narrow verse
// words, as modules made before the coded ones have, or no verse words for this Bible). A
// word's number stands for its folded form, given the first time a verse read or a phrase asks for that form, so nothing is read
// beforehand: the first search of a process reads only the verses it checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/references/Versification.h"

struct SearchContext;

class TextVerseWords {
public:
    // A word longer than any key, or a form past the numbers there are.
    static constexpr u16 kNoWord = 0xFFFF;
    enum class Read { kWords, kNoText, kAskTheText };

    // The verse's words in order as the numbers of their folded forms. kNoText when the Bible
    // has no text for the verse; kAskTheText when a word folds to bytes that are not word
    // characters, where the numbers could differ from what the text check sees.
    Read Words(const SearchContext& context, VerseIndex verse, const u16** words, u32* count);
    // The number of a folded form of one word, the same as the verses' words of that form
    // have; kNoWord when the numbers are spent.
    u16 NumberOf(const SearchContext& context, std::string_view form);

private:
    // Forgets every verse read when the context's Bible changed.
    void Prepare(const SearchContext& context);
    Read ReadVerse(const SearchContext& context, VerseIndex verse);

    // The numbers by form: an open table of the forms' hashes and places in m_formBytes, which
    // a search asks for every word of every verse it reads, so it is kept small and flat.
    struct Slot {
        u32 hash = 0;
        u32 offset = 0;
        u16 length = 0;
        u16 number = kNoWord;  // kNoWord: an empty slot
    };
    void Grow();

    static constexpr u32 kUnread = 0xFFFFFFFF;
    static constexpr u32 kNoText = 0xFFFFFFFE;
    static constexpr u32 kAskTheText = 0xFFFFFFFD;
    const void* m_bible = nullptr;
    std::vector<Slot> m_slots;
    std::string m_formBytes;
    u32 m_forms = 0;
    // Per verse: kUnread, kNoText, kAskTheText, or where its word count and numbers begin.
    std::vector<u32> m_start;
    std::vector<u16> m_words;
};
