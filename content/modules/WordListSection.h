// A word list of a reference dictionary (tags 20, 33, 51): sorted headwords as 3-byte
// character nodes of a tree, one node per entry, searched in place for the entries that
// begin with a word.
#pragma once

#include <cstdint>
#include <vector>

#include "content/modules/ModuleSection.h"

struct WordListRecordDescriptor {
    std::uint8_t firstKey[8];
    std::uint8_t lastKey[8];
    std::uint16_t nodeCount;
    std::uint16_t depthBits;
};
static_assert(sizeof(WordListRecordDescriptor) == 20);

struct WordListNode {
    std::uint8_t c;
    std::uint16_t depth;
    std::uint16_t back;
};

// Entries {first, last} of a search.
struct WordListRange {
    std::uint32_t first;
    std::uint32_t last;
};

class WordListSection : public ModuleSection {
public:
    static constexpr std::uint16_t kFixedHeaderSize = 18;
    static constexpr std::uint16_t kDescriptorSize = 20;
    static constexpr std::uint16_t kNodeSize = 3;
    static constexpr std::uint32_t kUnset = 0xFFFFFFFF;

    explicit WordListSection(CContentModule* owner = nullptr) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();

    // The range of entries whose headwords may begin with the word; the caller confirms each
    // by its key. False for a null word or when no record holds it.
    bool FindPrefix(const char* word, WordListRange* range) const;

    static WordListNode NodeAt(const std::uint8_t* nodes, std::uint32_t i, std::uint16_t depthBits);
    // The node search within one record; {first, hi} of the narrowed range.
    static bool FindInRecord(const char* word, const std::uint8_t* nodes, std::uint16_t count,
                             std::uint16_t depthBits, std::int32_t* first, std::int32_t* last);

    std::uint16_t KeyType() const { return IsPresent() ? m_keyType : 0; }
    std::uint16_t LargestKeyWords() const { return IsPresent() ? m_largestKeyWords : 0; }
    std::uint32_t EntryCount() const { return IsPresent() ? m_entryCount : 0; }
    std::uint16_t ListNumber() const { return m_listNumber; }
    void SetListNumber(std::uint16_t n) { m_listNumber = n; }

private:
    std::uint16_t m_keyType = 0;
    std::uint16_t m_largestKeyWords = 0;
    std::uint32_t m_unused10 = 0;
    std::uint32_t m_entryCount = 0;
    std::vector<WordListRecordDescriptor> m_descriptors;
    std::uint16_t m_listNumber = 0;
};
