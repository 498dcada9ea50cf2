// The lexicon's key table (tag 13): fixed-length keys sorted by bytes, searched by bisection.
#pragma once

#include <cstdint>

#include "content/modules/ModuleSection.h"

struct KeyTableHeader {
    std::uint16_t size;
    std::uint16_t count;
    std::uint16_t tag;
    std::uint16_t keyCount;  // N: the bisection covers keys 0 to N - 2
    std::uint16_t keyLength;
    std::uint16_t keysPerRecord;
};
static_assert(sizeof(KeyTableHeader) == 12);

struct KeyTableEntry {
    std::uint16_t entry;
    std::uint16_t unused;
};

class KeyTableSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 13;
    static constexpr std::uint16_t kHeaderSize = 12;

    explicit KeyTableSection(CContentModule* owner) { Init(owner); }

    // Refuses keys of length 0 and records of 0 keys, which no search could use.
    bool Load(std::uint16_t& record);
    void Clear();

    // Bisection for a key of keyLength() bytes; the caller's key of `length` bytes compares
    // as if padded with NULs. False when absent, not found, or a key record is too short.
    bool FindKey(const std::uint8_t* key, std::uint32_t length, KeyTableEntry* out) const;
    std::uint16_t KeyLength() const { return m_header ? m_header->keyLength : 0; }

private:
    // The stored key i, or null when its record does not hold it: a key count or length the
    // records disagree with makes a search miss, never read past a record.
    const std::uint8_t* KeyAt(std::uint16_t i) const;

    const KeyTableHeader* m_header = nullptr;
    KeyTableHeader m_headerCopy{};
};
