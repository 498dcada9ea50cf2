// Bytes the module writers share: a section's header record and big-endian words appended to
// a record being built.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PAL/data/BigEndian.h"
#include "tools/mkmodule/PdbWriter.h"

// A header record of `size` bytes, zeroed after its size, data-record count and tag.
inline ByteString SectionHeaderRecord(std::size_t size, std::size_t count, std::uint16_t tag)
{
    ByteString header(size, 0);
    WriteBigEndian16(&header[0], static_cast<std::uint16_t>(size));
    WriteBigEndian16(&header[2], static_cast<std::uint16_t>(count));
    WriteBigEndian16(&header[4], tag);
    return header;
}

inline void AppendBigEndian16(ByteString& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
