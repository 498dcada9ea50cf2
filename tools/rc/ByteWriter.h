// Appends numbers in a chosen byte order, strings and padding to a growing byte buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class ByteWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16le(std::uint16_t v) { Little(v, 2); }
    void U32le(std::uint32_t v) { Little(v, 4); }
    void U16be(std::uint16_t v) { Big(v, 2); }
    void U32be(std::uint32_t v) { Big(v, 4); }
    void Bytes(const std::vector<std::uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Bytes(const std::string& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    // UTF-16 little-endian, as the platform stores its strings, with a 0 unit at the end.
    void Utf16z(const std::u16string& text)
    {
        for (char16_t unit : text)
            U16le(unit);
        U16le(0);
    }

    // Zero bytes up to the next multiple of four, counted from the buffer's start.
    void AlignToDword()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }

    std::size_t Size() const { return m_bytes.size(); }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void Little(std::uint32_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Big(std::uint32_t v, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace rc
