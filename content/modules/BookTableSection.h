// The concordance's book table section (tag 4): a copy of a text's book table, and the
// bit-packed verse lists in its data records.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"
#include "content/modules/TextAddress.h"

struct BookTableHeader {
    SectionHeader section;
    std::uint8_t bookTable[3324];  // its five words in native order
};
static_assert(sizeof(BookTableHeader) == 3330);

class CBookTableSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 4;
    static constexpr std::uint16_t kHeaderSize = 3330;

    explicit CBookTableSection(CContentModule* owner) { Init(owner); }
    virtual ~CBookTableSection() = default;

    virtual bool Load(std::uint16_t& record);
    virtual void Clear();

    // A new size-prefixed array of the list's verse indexes (byte count 2 x count); null when
    // the section is absent, the address names no record or the list runs past its record.
    std::uint16_t* DecodeVerseList(const TextAddress& address) const;
    const BookTableHeader* Header() const { return m_header; }

private:
    const BookTableHeader* m_header = nullptr;
    BookTableHeader m_headerCopy{};
};

// Decodes a verse list from the bytes of a record (the list starts at `offset`); exposed for
// the builder's check of what it writes.
std::uint16_t* DecodeVerseListBytes(const std::uint8_t* record, std::uint32_t size, std::uint32_t offset);
