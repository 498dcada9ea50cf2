// The words of verses as word-index entries, read from the Bible's text on first need and kept
// while the search context lives: a phrase of one-word forms is then checked by entries where
// the concordance leaves a verse to its text (a vocabulary past the 15-bit entry numbers of its
// verse words, or no verse words for this Bible).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/references/Versification.h"

struct SearchContext;

class TextVerseWords {
public:
    // A word that is no key of one word, or whose entry is past 16 bits.
    static constexpr u16 kNoEntry = 0xFFFF;
    enum class Read { kWords, kNoText, kAskTheText };

    // The verse's words in order as the entries of the keys they fold to. kNoText when the
    // Bible has no text for the verse; kAskTheText when a word folds to bytes that are not
    // word characters, where the entries could differ from what the text check sees.
    Read Entries(const SearchContext& context, VerseIndex verse, const u16** entries, u32* count);

private:
    // The keys of the context's concordance by their text; made again when the modules changed.
    bool Prepare(const SearchContext& context);
    Read ReadVerse(const SearchContext& context, VerseIndex verse);

    static constexpr u32 kUnread = 0xFFFFFFFF;
    static constexpr u32 kNoText = 0xFFFFFFFE;
    static constexpr u32 kAskTheText = 0xFFFFFFFD;
    const void* m_concordance = nullptr;
    const void* m_bible = nullptr;
    std::string m_keyBytes;
    std::unordered_map<std::string_view, u16> m_entryOfKey;
    // Per verse: kUnread, kNoText, kAskTheText, or where its word count and entries begin.
    std::vector<u32> m_start;
    std::vector<u16> m_words;
};
