// A growing store of bytes for the decompression caches, bounded by a limit. Appended bytes
// may come from the store itself, which growing moves.
#pragma once

#include <cstdint>

class ByteCache {
public:
    explicit ByteCache(std::uint32_t limit) : m_limit(limit) {}
    ByteCache(const ByteCache&) = delete;
    ByteCache& operator=(const ByteCache&) = delete;
    ~ByteCache();

    // False, with nothing appended, when the limit or memory does not allow it.
    bool Append(const std::uint8_t* bytes, std::uint32_t length);
    bool Append(std::uint8_t byte) { return Append(&byte, 1); }
    // Bytes stay readable kReadSlack past the last one appended, so short strings can be
    // moved in one fixed-size copy.
    static constexpr std::uint32_t kReadSlack = 16;
    const std::uint8_t* At(std::uint32_t offset) const { return m_bytes + offset; }
    std::uint32_t Used() const { return m_used; }
    // Drops what was appended after `used`.
    void CutTo(std::uint32_t used) { m_used = used; }
    void Clear();

private:
    std::uint8_t* m_bytes = nullptr;
    std::uint32_t m_used = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_limit;
};
