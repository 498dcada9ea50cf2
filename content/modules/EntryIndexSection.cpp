// Loading an entry index and turning keys into entries and entries into values.
#include "content/modules/EntryIndexSection.h"

#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/SectionHeader.h"

// Loads a presence bitmap over three key ranges and uses it to turn keys into entry numbers, and
// entry numbers into values. RangeEntry gives the bit position of a present key, which EntryValue
// takes as a position in the data records after the first. ArticlesOfEntry starts from that value
// and follows links in the first data record. Load checks the bitmap's size once, and the lookups
// rely on that check, while MarkAbsent zeroes m_firstDataRecord after a failure.
bool CEntryIndexSection::Load(std::uint16_t& record)
{
    m_headerCopy.clear();
    m_firstDataRecord = 0;
    RecordView view;
    std::uint8_t raw[kSectionHeaderSize];
    if (!CopyHeaderRecord(record, raw, sizeof raw) || !CachedRecord(record, &view) || view.size < kFixedHeaderSize) {
        MarkAbsent();
        return false;
    }
    m_headerCopy.assign(view.data, view.data + view.size);
    const SectionHeader header = ReadSectionHeader(view.data);
    std::uint32_t bits = 0;
    for (int r = 0; r < 3; ++r) {
        m_ranges.firstKey[r] = ReadBigEndian16(view.data + 6 + 4 * r);
        m_ranges.keyCount[r] = ReadBigEndian16(view.data + 8 + 4 * r);
        bits += m_ranges.keyCount[r];
        // Only the range words are rewritten in native order; the bitmap after them stays as
        // stored.
        std::memcpy(&m_headerCopy[6 + 4 * r], &m_ranges.firstKey[r], 2);
        std::memcpy(&m_headerCopy[8 + 4 * r], &m_ranges.keyCount[r], 2);
    }
    // Entry numbers are u16 with 0xFFFF for none, so the bitmap holds fewer bits than that.
    const std::uint32_t expected = kFixedHeaderSize + ((bits + 7) / 8 + 3) / 4 * 4;
    // The bitmap is padded to a multiple of 4 bytes: 100 keys need 13 bytes, stored as 16, so
    // header.size must be 34. The record itself may be longer.
    if (bits >= kNoEntry || header.size != expected || view.size < expected) {
        MarkAbsent();
        return false;
    }
    m_count = header.count;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    // Moves past the header and its data records: a header in record 10 with count 3 leaves 14.
    record = static_cast<std::uint16_t>(record + header.count + 1);
    return true;
}

void CEntryIndexSection::Clear()
{
    MarkAbsent();
    m_headerCopy.clear();
}

bool CEntryIndexSection::IsBitSet(std::uint32_t bit) const
{
    // Bits count from the lowest of each byte, so bit 10 is bit 2 of byte 19.
    return (m_headerCopy[kFixedHeaderSize + bit / 8] >> (bit % 8)) & 1;
}

std::uint16_t CEntryIndexSection::RangeEntry(int range, std::uint16_t key) const
{
    if (!IsPresent())
        return kNoEntry;
    std::uint32_t base = 0;
    for (int r = 0; r < range; ++r)
        base += m_ranges.keyCount[r];
    const std::uint32_t first = m_ranges.firstKey[range];
    if (key < first || key >= first + m_ranges.keyCount[range])
        return kNoEntry;
    // The earlier ranges' bits come first. With 5 keys in the first range, key 22 of a second
    // range that starts at 20 is bit 7. Absent keys keep their numbers too.
    const std::uint32_t bit = base + (key - first);
    return IsBitSet(bit) ? static_cast<std::uint16_t>(bit) : kNoEntry;
}

std::uint16_t CEntryIndexSection::EntryValue(std::uint16_t entry) const
{
    if (!IsPresent() || entry == kNoEntry)
        return kNoEntry;
    std::uint32_t position = entry;
    // Starts at 1 because record 0 holds the links. The later records count as one array: if each
    // holds 4 values, entry 5 is the second value of record 2.
    for (std::uint32_t i = 1; i < m_count; ++i) {
        RecordView view;
        if (!CachedRecord(std::uint32_t(m_firstDataRecord) + i, &view))
            return kNoEntry;
        const std::uint32_t n = view.size / 2;
        if (position < n)
            return ReadBigEndian16(view.data + 2 * position);
        position -= n;
    }
    return kNoEntry;
}

std::uint16_t CEntryIndexSection::FirstRecordValue(std::uint16_t i) const
{
    RecordView view;
    if (!IsPresent() || m_count == 0 || !CachedRecord(m_firstDataRecord, &view) || 2u * i + 2 > view.size)
        return kNoEntry;
    return ReadBigEndian16(view.data + 2u * i);
}

std::uint16_t* CCommentaryEntryIndex::ArticlesOfEntry(std::uint16_t entry) const
{
    if (!IsPresent())
        return nullptr;
    RecordView links;
    const std::uint32_t linkCount = m_count && CachedRecord(m_firstDataRecord, &links) ? links.size / 2 : 0;
    std::vector<std::uint16_t> chain;
    // Each article number is also the position of its link: head 4, link 7 at position 4 and
    // 0xFFFF at position 7 give 4, 7.
    for (std::uint16_t article = EntryValue(entry); article != kNoEntry && chain.size() < linkCount;
         article = FirstRecordValue(article))
        chain.push_back(article);
    auto* block = static_cast<std::uint16_t*>(MemBlockNew(static_cast<std::uint32_t>(2 * chain.size())));
    if (block && !chain.empty())
        std::memcpy(block, chain.data(), 2 * chain.size());
    return block;
}
