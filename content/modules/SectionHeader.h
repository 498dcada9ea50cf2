// The first six bytes of every section header record: header size, data-record count, tag.
#pragma once

#include <cstdint>

#include "PAL/data/BigEndian.h"

struct SectionHeader {
    std::uint16_t size;
    std::uint16_t count;
    std::uint16_t tag;
};
static_assert(sizeof(SectionHeader) == 6);

constexpr std::uint16_t kSectionHeaderSize = 6;

inline SectionHeader ReadSectionHeader(const std::uint8_t* raw)
{
    return {ReadBigEndian16(raw), ReadBigEndian16(raw + 2), ReadBigEndian16(raw + 4)};
}
