// The 4-byte address of a string inside a module: absolute record index and byte offset,
// stored big-endian (record first), held in native order.
#pragma once

#include <cstdint>

#include "PAL/data/BigEndian.h"

struct TextAddress {
    std::uint16_t record;
    std::uint16_t offset;
};
static_assert(sizeof(TextAddress) == 4);

// {0, 0} stands for no address.
inline bool IsNoAddress(const TextAddress& address) { return address.record == 0 && address.offset == 0; }

inline void ReadTextAddress(const std::uint8_t* stored, TextAddress* out)
{
    out->record = ReadBigEndian16(stored);
    out->offset = ReadBigEndian16(stored + 2);
}
