// The decompression caches' byte store.
#include "content/modules/ByteCache.h"

#include <algorithm>
#include <cstring>

#include "PAL/system/MemBlock.h"

// Keeps decompressed bytes in one block that grows on demand up to m_limit. Append replaces the
// block when it is full, so pointers from At are valid only until the next growth, while offsets
// stay good.
ByteCache::~ByteCache() { Clear(); }

void ByteCache::Clear()
{
    MemBlockFree(m_bytes);
    m_bytes = nullptr;
    m_used = m_capacity = 0;
}

bool ByteCache::Append(const std::uint8_t* bytes, std::uint32_t length)
{
    // Growing frees the old block, so a source inside it is remembered as an offset and found
    // again in the new one.
    const bool fromCache = m_bytes && bytes >= m_bytes && bytes < m_bytes + m_used;
    const std::uint32_t cacheOffset = fromCache ? std::uint32_t(bytes - m_bytes) : 0;
    if (std::uint64_t(m_used) + length > m_capacity) {
        // Growth from 4096 gives 12288 bytes, or more if the data needs it.
        const std::uint64_t capacity =
            std::max<std::uint64_t>(std::uint64_t(m_used) + length, std::min<std::uint64_t>(2ull * m_capacity + 4096, m_limit));
        if (capacity > m_limit)
            return false;
        auto* grown = static_cast<std::uint8_t*>(MemBlockNew(static_cast<std::uint32_t>(capacity) + kReadSlack));
        if (!grown)
            return false;
        std::memset(grown + capacity, 0, kReadSlack);
        if (m_used)
            std::memcpy(grown, m_bytes, m_used);
        MemBlockFree(m_bytes);
        m_bytes = grown;
        m_capacity = static_cast<std::uint32_t>(capacity);
        if (fromCache)
            bytes = m_bytes + cacheOffset;
    }
    std::memcpy(m_bytes + m_used, bytes, length);
    m_used += length;
    return true;
}
