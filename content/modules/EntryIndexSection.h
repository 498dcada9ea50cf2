// The entry index of article modules (tags 16 and 25): a presence bitmap over three key
// ranges turns a key into an entry number, with u16 data records behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "content/modules/ModuleSection.h"

struct EntryIndexRanges {
    std::uint16_t firstKey[3];  // K1, K2, K3
    std::uint16_t keyCount[3];  // N1, N2, N3
};

class CEntryIndexSection : public ModuleSection {
public:
    static constexpr std::uint16_t kFixedHeaderSize = 18;
    static constexpr std::uint16_t kNoEntry = 0xFFFF;

    explicit CEntryIndexSection(CContentModule* owner) { Init(owner); }
    virtual ~CEntryIndexSection() = default;

    virtual bool Load(std::uint16_t& record);
    virtual void MarkAbsent() { m_firstDataRecord = 0; }
    void Clear();

    // The entry number of a present key of range 1, 2 or 3; kNoEntry otherwise.
    std::uint16_t FirstRangeEntry(std::uint16_t key) const { return RangeEntry(0, key); }
    std::uint16_t SecondRangeEntry(std::uint16_t key) const { return RangeEntry(1, key); }
    std::uint16_t ThirdRangeEntry(std::uint16_t key) const { return RangeEntry(2, key); }
    // The u16 at position entry of the records after the first; kNoEntry beyond them.
    std::uint16_t EntryValue(std::uint16_t entry) const;
    // The u16 at position i of the first data record; kNoEntry beyond it.
    std::uint16_t FirstRecordValue(std::uint16_t i) const;

protected:
    std::uint16_t RangeEntry(int range, std::uint16_t key) const;
    bool IsBitSet(std::uint32_t bit) const;

    // The whole header record, its six range words converted.
    std::vector<std::uint8_t> m_headerCopy;
    EntryIndexRanges m_ranges{};
    std::uint16_t m_count = 0;
};

// The commentary's entry index (tag 16): per key a chain of article numbers, the chain heads
// in the records after the first and the links in the first.
class CCommentaryEntryIndex : public CEntryIndexSection {
public:
    static constexpr std::uint16_t kTag = 16;

    using CEntryIndexSection::CEntryIndexSection;

    // A new size-prefixed u16 array of the articles of an entry in chain order, or null for
    // an absent section. A chain ends at 0xFFFF, at a link beyond the link record, or once it
    // is as long as the link record, so that a damaged chain that cycles still ends.
    std::uint16_t* ArticlesOfEntry(std::uint16_t entry) const;
};
