// Builds a concordance module: format record, information section, the word index of the
// keys, the book table section with one verse list per key, and the address table that
// joins the two.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/references/BookTableView.h"
#include "tools/mkmodule/InfoSectionWriter.h"
#include "tools/mkmodule/PdbWriter.h"

struct ConcordanceWord {
    ByteString key;                     // already in the index's key form
    std::vector<std::uint16_t> verses;  // verse indexes, ascending, each once
};

// The words of one verse for the verse-words section: per word, the keys (indexes into the
// input's words) that begin at it. status as the section's block says.
struct VerseWordsOfVerse {
    std::uint8_t status = 1;  // no text
    std::vector<std::vector<std::uint32_t>> words;
};

// The form of the verse words: narrow where every entry a verse uses fits its numbers, else
// coded; or either one (narrow, the form every reader knows, leaves a verse with a word past
// its numbers to the text).
enum class VerseWordsLayout { kAsNeeded, kNarrow, kCoded };

struct ConcordanceModuleInput {
    std::string name;
    std::uint32_t type = 0;
    std::uint32_t creator = 0x5A454C63;  // 'ZELc'
    std::uint16_t version = 1;
    std::uint16_t keyType = 0x454E;  // 'EN'
    std::vector<ConcordanceWord> words;  // in any order
    std::array<std::uint8_t, 3324> bookTable{};  // as stored: its five words big-endian
    InfoArticles about;  // none: one that names the module
    // 0 lets the builder take the entry size that makes the index smallest.
    std::uint16_t entrySize = 0;
    // Empty: no verse-words section. Otherwise one per verse index, with the Bible they
    // were taken from.
    std::vector<VerseWordsOfVerse> verseWords;
    std::uint32_t bibleType = 0, bibleCreator = 0;
    std::uint16_t bibleRecords = 0;
    VerseWordsLayout verseWordsForm = VerseWordsLayout::kAsNeeded;
};

struct ConcordanceModuleReport {
    std::uint32_t keys = 0;
    std::uint32_t entries = 0;  // keys and the entries that carry bytes of long keys
    std::uint16_t entrySize = 0;
    std::uint32_t indexBytes = 0;
    std::uint32_t listBytes = 0;
    std::uint32_t verseWordBytes = 0;
    std::uint32_t versesUnlisted = 0;  // verses whose phrases only their text can check
    std::uint32_t verseWordCodes = 0;  // the coded form's, 0 for the narrow form
};

// Takes a Bible's book table (its header words in native order) as the module stores it.
void StoreBookTable(BookTable table, ConcordanceModuleInput* input);

// Keys longer than 99 bytes, keys with bytes below 7, duplicate keys and verse lists that
// are not strictly ascending are refused with the reason.
bool BuildConcordanceModule(const ConcordanceModuleInput& input, PdbContents* out, ConcordanceModuleReport* report,
                            std::string* error);

// One verse list in the stored bit layout; exposed for the tests of its choices.
ByteString EncodeVerseList(const std::vector<std::uint16_t>& verses);
