// Loading a word list and the search of its node records.
#include "content/modules/WordListSection.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "content/modules/SectionHeader.h"

namespace {

constexpr std::uint16_t kMaxDepthBits = 16;

// The 8-byte record bound against the word's first k bytes; the bound's bytes past a NUL
// compare as NULs, as the field is NUL-padded.
int CompareBound(const std::uint8_t* bound, const char* word, std::size_t k)
{
    for (std::size_t i = 0; i < k; ++i) {
        const std::uint8_t w = static_cast<std::uint8_t>(word[i]);
        if (bound[i] != w)
            return bound[i] < w ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool WordListSection::Load(std::uint16_t& record)
{
    Clear();
    RecordView view;
    std::uint8_t raw[kFixedHeaderSize];
    if (!CopyHeaderRecord(record, raw, sizeof raw) || !CachedRecord(record, &view))
        return false;
    const SectionHeader header = ReadSectionHeader(raw);
    const std::uint32_t expected = kFixedHeaderSize + std::uint32_t(kDescriptorSize) * header.count;
    if (header.size < kFixedHeaderSize + kDescriptorSize || header.size != expected || view.size < expected)
        return false;
    std::vector<WordListRecordDescriptor> descriptors(header.count);
    for (std::uint32_t r = 0; r < header.count; ++r) {
        const std::uint8_t* d = view.data + kFixedHeaderSize + kDescriptorSize * r;
        std::memcpy(descriptors[r].firstKey, d, 8);
        std::memcpy(descriptors[r].lastKey, d + 8, 8);
        descriptors[r].nodeCount = ReadBigEndian16(d + 16);
        descriptors[r].depthBits = ReadBigEndian16(d + 18);
        if (descriptors[r].depthBits > kMaxDepthBits)
            return false;
    }
    m_keyType = ReadBigEndian16(raw + 6);
    m_largestKeyWords = ReadBigEndian16(raw + 8);
    m_unused10 = ReadBigEndian32(raw + 10);
    // Every entry ends at a node of some record: a count past the nodes the records really hold
    // is cut to them, so that a walk over the entries stays within what the file can hold.
    std::uint64_t nodes = 0;
    for (std::uint32_t r = 0; r < header.count; ++r) {
        RecordView data;
        if (CachedRecord(static_cast<std::uint16_t>(record + 1 + r), &data))
            nodes += std::min<std::uint32_t>(descriptors[r].nodeCount, data.size / 3);
    }
    m_entryCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(ReadBigEndian32(raw + 14), nodes));
    m_descriptors = std::move(descriptors);
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + header.count + 1);
    return true;
}

void WordListSection::Clear()
{
    m_descriptors.clear();
    m_firstDataRecord = 0;
}

WordListNode WordListSection::NodeAt(const std::uint8_t* nodes, std::uint32_t i, std::uint16_t depthBits)
{
    const std::uint32_t p = std::uint32_t(nodes[3 * i + 1]) << 8 | nodes[3 * i + 2];
    const std::uint32_t mask = (1u << depthBits) - 1;
    return {nodes[3 * i], static_cast<std::uint16_t>(p & mask), static_cast<std::uint16_t>(p >> depthBits)};
}

bool WordListSection::FindInRecord(const char* word, const std::uint8_t* nodes, std::uint16_t count,
                                   std::uint16_t depthBits, std::int32_t* firstOut, std::int32_t* lastOut)
{
    if (count == 0)
        return false;
    const std::int32_t w = static_cast<std::int32_t>(std::strlen(word));
    // The word's byte at a depth; the NUL past its end compares below every character.
    auto wordByte = [word, w](std::int32_t depth) {
        return depth < w ? static_cast<std::uint8_t>(word[depth]) : std::uint8_t(0);
    };
    auto node = [nodes, depthBits](std::int32_t i) { return NodeAt(nodes, static_cast<std::uint32_t>(i), depthBits); };
    // The parent of node i, or -1 when a damaged back distance points before the record.
    auto parentOf = [](std::int32_t i, const WordListNode& n) { return std::max(-1, i - n.back - 1); };

    std::int32_t first = 0, hi = count, lo = -1, parent = 0, depth = 0;
    while (hi > lo && depth <= w) {
        const std::int32_t before[2] = {lo, hi};
        std::int32_t cur = (lo + hi) / 2;
        if (cur >= count)
            break;
        WordListNode n = node(cur);
        while (n.depth != 0 && parentOf(cur, n) > lo) {
            cur = parentOf(cur, n);
            n = node(cur);
        }
        // The lower bound moves onto cur; a bound already on cur moves one further, and
        // the range then starts there.
        auto raiseLowerBound = [&]() {
            if (cur == lo) {
                ++cur;
                first = cur;
            }
            lo = cur;
        };
        if (n.depth > depth) {
            raiseLowerBound();
            first = cur;
        } else if (n.depth < depth || n.c > wordByte(depth)) {
            hi = cur;
        } else if (n.c < wordByte(depth)) {
            first = cur;
            raiseLowerBound();
        } else {
            if (depth == 0) {
                first = cur;
            } else if (cur > 0) {
                // cur starts the range unless an earlier sibling under the same parent does.
                std::int32_t j = cur - 1;
                WordListNode nj = node(j);
                if (nj.depth >= depth) {
                    const std::uint16_t x = node(parent).depth;
                    while (j >= 0 && nj.depth > x) {
                        j = parentOf(j, nj);
                        if (j >= 0)
                            nj = node(j);
                    }
                    if (j == parent)
                        first = cur;
                }
            }
            parent = first;
            ++depth;
            raiseLowerBound();
        }
        // A damaged tree can leave both bounds where they were; the search ends there.
        if (lo == before[0] && hi == before[1])
            break;
    }
    if (hi == -1)
        return false;
    *firstOut = first;
    *lastOut = hi;
    return true;
}

bool WordListSection::FindPrefix(const char* word, WordListRange* range) const
{
    if (!word || !IsPresent())
        return false;
    const std::size_t k = std::min<std::size_t>(std::strlen(word), 8);
    if (k == 0) {
        *range = {0, m_entryCount - 1};
        return true;
    }
    *range = {kUnset, kUnset};
    bool found = false;
    std::uint32_t base = 0;
    for (std::size_t r = 0; r < m_descriptors.size(); ++r) {
        const WordListRecordDescriptor& d = m_descriptors[r];
        if (CompareBound(d.firstKey, word, k) > 0)
            break;
        if (CompareBound(d.lastKey, word, k) >= 0) {
            RecordView view;
            // A record shorter than its node count is as unreadable as a missing one.
            if (!CachedRecord(std::uint32_t(m_firstDataRecord) + r, &view) ||
                view.size < std::uint32_t(kNodeSize) * d.nodeCount)
                break;
            std::int32_t f = 0, l = 0;
            const bool inRecord = FindInRecord(word, view.data, d.nodeCount, d.depthBits, &f, &l);
            if (inRecord) {
                if (range->first == kUnset)
                    range->first = base + static_cast<std::uint32_t>(f);
                // The range grows with every record the prefix runs on into.
                range->last = base + static_cast<std::uint32_t>(l);
                found = true;
                if (l < d.nodeCount)
                    break;
            } else if (range->first != kUnset) {
                break;
            }
        }
        base += d.nodeCount;
    }
    // A damaged tree can narrow to past its last node; that range holds no entry.
    if (found && range->first >= m_entryCount)
        return false;
    if (found && range->last >= m_entryCount)
        range->last = m_entryCount - 1;
    return found;
}
