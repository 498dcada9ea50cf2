// Loading the verse table and finding a verse's entries by bisection over entry numbers.
#include "content/modules/VerseTable.h"

#include <cstring>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"

// Treats the fixed-size entries spread over the data records as one numbered sequence. Load stores
// each record's data pointer and the number of entries before it, EntryAt turns an entry number
// into an address through these, and FindVerseEntries bisects on the keys that KeyAt reads. The
// two arrays belong to the table and are released by Clear.
VerseTable::~VerseTable() { Clear(); }

bool VerseTable::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy = {ReadSectionHeader(raw), ReadBigEndian32(raw + 6), ReadBigEndian16(raw + 10),
                    ReadBigEndian16(raw + 12), ReadBigEndian16(raw + 14), ReadBigEndian16(raw + 16)};
    const VerseTableHeader& h = m_headerCopy;
    // A key takes two bytes, and a payload offset past the entry would make the payload size wrap
    // in FindVerseEntries. An offset equal to the entry size is allowed and gives an empty
    // payload.
    if (h.section.size != kHeaderSize || h.entrySize < 2 || h.payloadOffset > h.entrySize)
        return false;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    m_entriesBefore = static_cast<std::uint32_t*>(MemBlockNew((h.section.count + 1u) * sizeof(std::uint32_t)));
    m_recordData = static_cast<const std::uint8_t**>(MemBlockNew((h.section.count + 1u) * sizeof(void*)));
    std::uint32_t entries = 0;
    for (std::uint32_t i = 0; m_entriesBefore && m_recordData && i < h.section.count; ++i) {
        RecordView view;
        if (!CachedRecord(m_firstDataRecord + i, &view))
            break;
        m_entriesBefore[i] = entries;
        m_recordData[i] = view.data;
        // Only whole entries count; leftover bytes at a record's end are ignored.
        entries += view.size / h.entrySize;
    }
    if (!m_entriesBefore || !m_recordData || entries < h.total) {
        Clear();
        return false;
    }
    // The extra slot closes the last record's range, so EntryAt can read the slot after any
    // record.
    m_entriesBefore[h.section.count] = entries;
    m_header = &m_headerCopy;
    record = static_cast<std::uint16_t>(record + h.section.count + 1);
    return true;
}

void VerseTable::Clear()
{
    MemBlockFree(m_entriesBefore);
    MemBlockFree(m_recordData);
    m_entriesBefore = nullptr;
    m_recordData = nullptr;
    m_header = nullptr;
    m_firstDataRecord = 0;
}

const std::uint8_t* VerseTable::EntryAt(std::uint32_t number) const
{
    // The last record whose first entry is not past the number.
    std::uint32_t low = 0, high = m_header->section.count;
    // The start at `low` stays at or below the number. With records of 3, 0 and 4 entries the
    // starts are 0, 3, 3, 7, and number 3 ends at record 2, entry 0.
    while (high - low > 1) {
        const std::uint32_t mid = low + (high - low) / 2;
        if (m_entriesBefore[mid] <= number)
            low = mid;
        else
            high = mid;
    }
    // Records holding no entry share their successor's start; step to the one holding it.
    while (m_entriesBefore[low + 1] <= number)
        ++low;
    return m_recordData[low] + std::size_t(number - m_entriesBefore[low]) * m_header->entrySize;
}

std::uint16_t VerseTable::KeyAt(std::uint32_t number) const { return ReadBigEndian16(EntryAt(number)); }

void* VerseTable::FindVerseEntries(std::uint16_t verse) const
{
    if (!IsPresent() || m_header->total == 0)
        return nullptr;
    // The check for a total of 0 above keeps this subtraction from wrapping.
    std::uint32_t low = 0, high = m_header->total - 1;
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        const std::uint16_t key = KeyAt(mid);
        // Any entry of the verse will do here, as the loops below widen the hit to both ends of
        // its run.
        if (key == verse) {
            high = mid;
            break;
        }
        if (key > verse)
            high = mid;
        else
            low = mid + 1;
    }
    if (KeyAt(high) != verse)
        return nullptr;
    std::uint32_t first = high, last = high;
    while (first > 0 && KeyAt(first - 1) == verse)
        --first;
    while (last + 1 < m_header->total && KeyAt(last + 1) == verse)
        ++last;
    const std::uint32_t payload = m_header->entrySize - m_header->payloadOffset;
    const std::uint32_t itemSize = payload + 4;
    auto* block = static_cast<std::uint8_t*>(MemBlockNew((last - first + 1) * itemSize));
    if (!block)
        return nullptr;
    for (std::uint32_t n = first; n <= last; ++n) {
        std::uint8_t* item = block + (n - first) * itemSize;
        // Copied bytewise because an item need not start on a four-byte boundary: entry size 8
        // with payload offset 2 gives items of 4 + 6 = 10 bytes.
        std::memcpy(item, &n, 4);
        std::memcpy(item + 4, EntryAt(n) + m_header->payloadOffset, payload);
    }
    return block;
}
