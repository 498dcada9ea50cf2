// Big-endian numbers read from and written to byte buffers of stored files, without any
// alignment assumption (the bytes are copied, never cast).
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint16_t ReadBigEndian16(const std::uint8_t* bytes)
{
    std::uint8_t b[2];
    std::memcpy(b, bytes, 2);
    return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

inline std::uint32_t ReadBigEndian32(const std::uint8_t* bytes)
{
    std::uint8_t b[4];
    std::memcpy(b, bytes, 4);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

inline void WriteBigEndian16(std::uint8_t* bytes, std::uint16_t value)
{
    const std::uint8_t b[2] = {std::uint8_t(value >> 8), std::uint8_t(value)};
    std::memcpy(bytes, b, 2);
}

inline void WriteBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    const std::uint8_t b[4] = {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                               std::uint8_t(value)};
    std::memcpy(bytes, b, 4);
}
