// Loading the key table and searching it.
#include "content/modules/KeyTableSection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "PAL/data/BigEndian.h"

bool KeyTableSection::Load(std::uint16_t& record)
{
    Clear();
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    std::uint16_t* words = &m_headerCopy.size;
    for (int i = 0; i < 6; ++i)
        words[i] = ReadBigEndian16(raw + 2 * i);
    if (m_headerCopy.size != kHeaderSize || m_headerCopy.keyLength == 0 || m_headerCopy.keysPerRecord == 0)
        return false;
    m_header = &m_headerCopy;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    if (!IsWellOrdered()) {
        Clear();
        return false;
    }
    record = static_cast<std::uint16_t>(record + m_headerCopy.count + 1);
    return true;
}

bool KeyTableSection::IsWellOrdered() const
{
    // A bisection over keys out of order, or over records whose sizes disagree with the
    // key length, would find the same wrong entry for every key: such a table is refused.
    const std::uint32_t keyLength = m_header->keyLength;
    const std::uint32_t perRecord = m_header->keysPerRecord;
    const std::uint32_t keyCount = m_header->keyCount;
    if (std::uint32_t(m_header->count) * perRecord < keyCount)
        return false;
    // The last key is copied: another record's view may replace the one it lies in.
    std::vector<std::uint8_t> previous;
    for (std::uint32_t r = 0; r * perRecord < keyCount; ++r) {
        RecordView view;
        const std::uint32_t keys = std::min(perRecord, keyCount - r * perRecord);
        // Full records hold exactly their keys; the last may hold whole keys beyond the count.
        const bool last = (r + 1) * perRecord >= keyCount;
        if (!CachedRecord(m_firstDataRecord + r, &view) || view.size % keyLength != 0 ||
            (last ? view.size < keys * keyLength : view.size != keys * keyLength))
            return false;
        for (std::uint32_t k = 0; k < keys; ++k) {
            const std::uint8_t* key = view.data + k * keyLength;
            if (!previous.empty() && std::memcmp(previous.data(), key, keyLength) >= 0)
                return false;
            previous.assign(key, key + keyLength);
        }
    }
    return true;
}

void KeyTableSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

const std::uint8_t* KeyTableSection::KeyAt(std::uint16_t i) const
{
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
