// Loading the key table and searching it.
#include "content/modules/KeyTableSection.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"

// Loads the header of a table of fixed-length keys and finds a key's number by bisection. Load
// copies the header, converts it from big-endian and moves the caller's record number past the
// table's data records. FindKey bisects over key numbers and gets each stored key from KeyAt,
// which turns a number into a record and an offset. KeyAt divides by keysPerRecord and reads
// m_header unchecked, so it relies on Load's refusal of zero and on FindKey's IsPresent test.
bool KeyTableSection::Load(std::uint16_t& record)
{
    Clear();
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    // The six header fields are filled as one array, so their declared order must match the stored
    // order.
    std::uint16_t* words = &m_headerCopy.size;
    for (int i = 0; i < 6; ++i)
        words[i] = ReadBigEndian16(raw + 2 * i);
    if (m_headerCopy.size != kHeaderSize || m_headerCopy.keyLength == 0 || m_headerCopy.keysPerRecord == 0)
        return false;
    m_header = &m_headerCopy;
    // Set only after the checks, since a nonzero value is what makes IsPresent true. A header at
    // record 5 with count 3 owns records 6 to 8 and leaves record at 9.
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.count + 1);
    return true;
}

void KeyTableSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

const std::uint8_t* KeyTableSection::KeyAt(std::uint16_t i) const
{
    // With 100 keys of 8 bytes per record, key 250 lies in data record 2 at offset 400.
    const std::uint32_t r = i / m_header->keysPerRecord;
    const std::uint32_t offset = std::uint32_t(i % m_header->keysPerRecord) * m_header->keyLength;
    RecordView view;
    if (r >= m_header->count || !CachedRecord(m_firstDataRecord + r, &view) ||
        offset + m_header->keyLength > view.size)
        return nullptr;
    return view.data + offset;
}

bool KeyTableSection::FindKey(const std::uint8_t* key, std::uint32_t length, KeyTableEntry* out) const
{
    if (!IsPresent() || m_header->keyCount == 0)
        return false;
    const std::uint32_t keyLength = m_header->keyLength;
    const std::uint32_t given = std::min(length, keyLength);
    std::uint16_t hi = static_cast<std::uint16_t>(m_header->keyCount - 1);
    std::uint16_t lo = 0;
    while (lo < hi) {
        const std::uint16_t mid = static_cast<std::uint16_t>(lo + (hi - lo) / 2);
        const std::uint8_t* stored = KeyAt(mid);
        if (!stored)
            return false;
        int order = given ? std::memcmp(key, stored, given) : 0;
        // The caller's bytes matched, so the rest of the stored key must be NULs. "ab" against a
        // stored "abc" sorts lower and sends the search down.
        for (std::uint32_t i = given; order == 0 && i < keyLength; ++i)
            order = stored[i] == 0 ? 0 : -1;
        if (order == 0) {
            *out = {mid, 0};
            return true;
        }
        if (order < 0)
            hi = mid;
        else
            lo = static_cast<std::uint16_t>(mid + 1);
    }
    return false;
}
