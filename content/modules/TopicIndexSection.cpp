// Loading the topic index with its table of topic records, and the look-ups over it. Every
// walk over a list or a topic record stops at the record's end.
#include "content/modules/TopicIndexSection.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/modules/RecordCopy.h"

namespace {

// Builds a table of topic records at load and answers range and title look-ups from it. Load
// copies the header, then BuildTopicTable pairs each list entry with the first key of the record
// it names. FindTopicRange searches those keys, and FindTopicTitle scans the one record it picks.
// The list and the topic records are walked the same way: a four-byte address, then a
// NUL-terminated title, until a zero address. Look-ups need a successful Load, and Clear drops the
// table again.
constexpr std::uint32_t kKeySize = 4;

// Topic keys are stored low byte first, unlike the rest of the module.
TextAddress ReadTopicKey(const std::uint8_t* stored)
{
    // Stored bytes 34 12 78 56 give record 0x1234 and offset 0x5678.
    return {static_cast<std::uint16_t>(stored[0] | stored[1] << 8),
            static_cast<std::uint16_t>(stored[2] | stored[3] << 8)};
}

bool KeyBelow(const TextAddress& a, const TextAddress& b)
{
    return a.record < b.record || (a.record == b.record && a.offset < b.offset);
}

bool SameKey(const TextAddress& a, const TextAddress& b) { return a.record == b.record && a.offset == b.offset; }

// The offset just past the NUL-terminated title at `title`; 0 when the record ends first.
std::uint32_t SkipTitle(const RecordView& record, std::uint32_t title)
{
    // Returning 0 for failure is unambiguous, because a valid result lies at least one byte past
    // the title's start.
    if (title >= record.size)
        return 0;
    const void* nul = std::memchr(record.data + title, 0, record.size - title);
    return nul ? static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - record.data) + 1 : 0;
}

}  // namespace

TopicIndexSection::~TopicIndexSection() { MemBlockFree(m_topics); }

bool TopicIndexSection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy.section = ReadSectionHeader(raw);
    m_headerCopy.unused6 = ReadBigEndian16(raw + 6);
    if (m_headerCopy.section.size != kHeaderSize)
        return false;
    m_header = &m_headerCopy;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.section.count + 1);
    // The builder reads m_firstDataRecord, so it runs after that is set. On failure Clear undoes
    // the fields set above, so nothing half loaded remains.
    if (!BuildTopicTable()) {
        Clear();
        return false;
    }
    return true;
}

bool TopicIndexSection::BuildTopicTable()
{
    RecordView list;
    if (m_headerCopy.section.count == 0 || !CachedRecord(m_firstDataRecord, &list))
        return false;
    // First pass: the entries up to the zero address, each with its whole title.
    std::uint32_t count = 0;
    std::uint32_t at = 0;
    for (;;) {
        // The subtraction cannot wrap: SkipTitle returns at most the record's size, so `at` never
        // passes it.
        if (list.size - at < kKeySize)
            return false;
        TextAddress address;
        ReadTextAddress(list.data + at, &address);
        if (IsNoAddress(address))
            break;
        at = SkipTitle(list, at + kKeySize);
        if (at == 0)
            return false;
        ++count;
    }
    MemBlockFree(m_topics);
    m_topics = count ? static_cast<TopicTableEntry*>(MemBlockNew(count * sizeof(TopicTableEntry))) : nullptr;
    // The count stays 0 until every entry is filled, so a failure in the second pass cannot leave
    // look-ups a partial table.
    m_topicCount = 0;
    if (count && !m_topics)
        return false;
    at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        TopicTableEntry& entry = m_topics[i];
        ReadTextAddress(list.data + at, &entry.listEntry);
        RecordView named;
        // The record number from the list is used as it stands, without adding m_firstDataRecord.
        if (!CachedRecord(entry.listEntry.record, &named) || named.size < kKeySize)
            return false;
        entry.firstKey = ReadTopicKey(named.data);
        // No check is needed here, since the first pass found the end of each of these titles.
        at = SkipTitle(list, at + kKeySize);
    }
    m_topicCount = count;
    return true;
}

void TopicIndexSection::Clear()
{
    MemBlockFree(m_topics);
    m_topics = nullptr;
    m_topicCount = 0;
    m_header = nullptr;
    m_firstDataRecord = 0;
}

void* TopicIndexSection::CopyTopicList() const { return IsPresent() ? CopyRecord(m_firstDataRecord) : nullptr; }

void* TopicIndexSection::CopyRecord(std::uint16_t record) const
{
    RecordView view;
    if (!IsPresent() || !CachedRecord(record, &view))
        return nullptr;
    return CopyToBlock(view.data, view.size);
}

void* TopicIndexSection::CopyReferenceList(const TextAddress& address) const
{
    RecordView view;
    if (!IsPresent() || !CachedRecord(address.record, &view))
        return nullptr;
    return CopyPackedListAt(view, address.offset);
}

TextAddress TopicIndexSection::FindTopicRange(const TextAddress& topic) const
{
    if (m_topicCount == 0)
        return {0, 0};
    for (std::uint32_t i = 0; i + 1 < m_topicCount; ++i) {
        // Entry i covers keys from its own first key up to, but not including, the next entry's.
        // With first keys {2,0}, {3,0} and {5,0}, topic {3,40} gets entry 1, while {1,0} and {9,0}
        // fall through to entry 2.
        if (!KeyBelow(topic, m_topics[i].firstKey) && KeyBelow(topic, m_topics[i + 1].firstKey))
            return m_topics[i].listEntry;
    }
    // Below the first key as well as from the last key on.
    return m_topics[m_topicCount - 1].listEntry;
}

void* TopicIndexSection::FindTopicTitle(const TextAddress& topic) const
{
    RecordView view;
    if (m_topicCount == 0 || !CachedRecord(FindTopicRange(topic).record, &view))
        return nullptr;
    std::uint32_t at = 0;
    while (view.size - at >= kKeySize) {
        const TextAddress key = ReadTopicKey(view.data + at);
        if (IsNoAddress(key))
            return nullptr;
        const std::uint32_t next = SkipTitle(view, at + kKeySize);
        if (next == 0)
            return nullptr;
        // The copied length includes the NUL: for "Ark" in an entry at offset 0, next is 8, and 8
        // - 0 - 4 copies 4 bytes.
        if (SameKey(key, topic))
            return CopyToBlock(view.data + at + kKeySize, next - at - kKeySize);
        at = next;
    }
    return nullptr;
}
