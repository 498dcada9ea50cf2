// Lays out the sorted headwords of a dictionary word list as the tree of 3-byte nodes that the
// reader searches: one node per entry, each node one character deeper than its parent, so a
// headword whose shorter prefixes are not headwords gets a stand-in entry for each of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkmodule/PdbWriter.h"

struct WordListEntry {
    std::size_t word;  // index of the headword this entry stands for (its own or the one below)
    bool standIn;      // a prefix of that headword, not a headword itself
    std::size_t keyLength;  // the key's bytes of the headword's key (the whole key unless a stand-in)
};

struct WordListRecordPlan {
    ByteString nodes;
    ByteString descriptor;  // 20 bytes: first key, last key, node count, depth bits
};

struct WordListPlan {
    std::vector<WordListEntry> entries;  // in entry order
    std::vector<WordListRecordPlan> records;
};

// The byte that makes the second and later of equal keys distinct: each is a child of the one
// before, with a character equal to the end of the searched word, so that the search's range
// runs on over all of them.
constexpr std::uint8_t kDuplicateKeyByte = 0x00;
// Ends the key text of a stand-in entry, so that the entry matches the prefix as a prefix
// but never as a whole word.
constexpr char kStandInKeyEnd = '\x01';

// Keys must be normalised, sorted by unsigned bytes, free of bytes below 0x20 and not empty.
// maxNodesPerRecord bounds each record (at least the longest key). False, with the
// reason, when a key breaks these rules or a back distance cannot be stored.
bool PlanWordList(const std::vector<ByteString>& sortedKeys, std::uint32_t maxNodesPerRecord, WordListPlan* out,
                  std::string* error);
