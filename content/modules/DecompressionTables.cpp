// Checking and indexing the decompression tables.
#include "content/modules/DecompressionTables.h"

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"

namespace {

// The string whose last byte is at `entry`: the bytes after the nearest NUL before it.
bool LocateBlobString(RecordView blob, std::uint16_t entry, BlobString* out)
{
    if (entry == 0) {
        *out = {nullptr, 0};
        return true;
    }
    if (entry >= blob.size || blob.data[entry] == 0)
        return false;
    std::uint32_t start = entry;
    while (blob.data[start - 1] != 0)
        --start;  // stops at latest at 1: the blob begins with NUL
    *out = {blob.data + start, static_cast<std::uint16_t>(entry - start + 1)};
    return true;
}

}  // namespace

bool IsSeparable(const std::uint8_t* bytes, std::uint32_t length, std::uint8_t highest)
{
    for (std::uint32_t i = 0; i < length; ++i) {
        if (bytes[i] > highest)
            continue;
        if (i + 1 >= length || bytes[i + 1] <= highest)
            return false;
        ++i;
    }
    return true;
}

DecompressionTables::~DecompressionTables() { Reset(); }

void DecompressionTables::Reset()
{
    MemBlockFree(m_pairs);
    m_pairs = nullptr;
    m_pairCount = 0;
    m_firstPair = 0;
    m_separable = false;
    for (BlobString& token : m_tokens)
        token = {nullptr, 0};
}

bool DecompressionTables::Build(RecordView tokenBlob, RecordView tokenTable, RecordView pairBlob,
                                RecordView pairTable, std::uint16_t firstPair, std::uint16_t pairCount)
{
    Reset();
    const std::uint32_t topLimit = std::uint32_t(firstPair) + pairCount;  // F + K - 1 + 1
    if (tokenTable.size != kTokenTableSize || pairTable.size < 2u * pairCount || topLimit == 0 ||
        topLimit > 0x10000)
        return false;
    if ((tokenBlob.size && tokenBlob.data[0] != 0) || (pairBlob.size && pairBlob.data[0] != 0))
        return false;
    for (std::uint32_t c = 0; c < 256; ++c) {
        if (!LocateBlobString(tokenBlob, ReadBigEndian16(tokenTable.data + 2 * c), &m_tokens[c]))
            return false;
    }
    m_pairs = static_cast<BlobString*>(MemBlockNew(std::uint32_t(pairCount) * sizeof(BlobString) + 1));
    if (!m_pairs)
        return false;
    m_pairCount = pairCount;
    m_firstPair = firstPair;
    for (std::uint32_t x = 0; x < pairCount; ++x) {
        if (!LocateBlobString(pairBlob, ReadBigEndian16(pairTable.data + 2 * x), &m_pairs[x])) {
            Reset();
            return false;
        }
    }
    if (TokensFormCycle()) {
        Reset();
        return false;
    }
    const auto highest = static_cast<std::uint8_t>(TopLimit() >> 8);
    m_separable = TopLimit() != 0;
    for (std::uint32_t x = 0; x < pairCount && m_separable; ++x)
        m_separable = IsSeparable(m_pairs[x].bytes, m_pairs[x].length, highest);
    return true;
}

bool DecompressionTables::TokensFormCycle() const
{
    // Depth-first over token bytes; a byte met again while on the path closes a cycle.
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    std::uint8_t state[256] = {};
    std::uint16_t stack[256];
    std::uint16_t next[256];
    for (std::uint32_t root = 0; root < 256; ++root) {
        if (!m_tokens[root].bytes || state[root] != kUnseen)
            continue;
        std::uint32_t depth = 0;
        stack[0] = static_cast<std::uint16_t>(root);
        next[0] = 0;
        state[root] = kOnPath;
        while (true) {
            const std::uint16_t node = stack[depth];
            const BlobString& token = m_tokens[node];
            if (next[depth] == token.length) {
                state[node] = kDone;
                if (depth == 0)
                    break;
                --depth;
                continue;
            }
            const std::uint8_t child = token.bytes[next[depth]++];
            if (!m_tokens[child].bytes || state[child] == kDone)
                continue;
            if (state[child] == kOnPath)
                return true;
            state[child] = kOnPath;
            ++depth;
            stack[depth] = child;
            next[depth] = 0;
        }
    }
    return false;
}
