// The cross-reference module's verse table (tag 8): fixed-size entries sorted by verse,
// each saying where a cross-reference mark stands in that verse's text.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

struct VerseTableHeader {
    SectionHeader section;
    std::uint32_t total;
    std::uint16_t entrySize;
    std::uint16_t payloadOffset;
    std::uint16_t unused14;
    std::uint16_t unused16;
};

class VerseTable : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 8;
    static constexpr std::uint16_t kHeaderSize = 18;

    explicit VerseTable(CContentModule* owner) { Init(owner); }
    ~VerseTable();

    // Also refuses entries too small for their key or payload, and a total the records lack.
    bool Load(std::uint16_t& record);
    void Clear();
    // A new size-prefixed block of {u32 entry number (native), payload} for every entry of
    // the verse, in table order; null when none.
    void* FindVerseEntries(std::uint16_t verse) const;

private:
    const std::uint8_t* EntryAt(std::uint32_t number) const;
    std::uint16_t KeyAt(std::uint32_t number) const;

    const VerseTableHeader* m_header = nullptr;
    VerseTableHeader m_headerCopy{};
    // Entries before each data record, and the record data, found at load.
    std::uint32_t* m_entriesBefore = nullptr;
    const std::uint8_t** m_recordData = nullptr;
};
