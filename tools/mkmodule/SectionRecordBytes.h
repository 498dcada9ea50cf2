// Records and bytes the module writers build alike: a section's header record, the records
// every module starts with, and big-endian words appended to a record being built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "PAL/data/BigEndian.h"
#include "tools/mkmodule/InfoSectionWriter.h"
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

// Starts the module's file anew with the format record and the information section.
inline void StartModuleRecords(const std::string& name, std::uint32_t type, std::uint32_t creator,
                               std::uint16_t version, const InfoArticles& about, PdbContents* out)
{
    *out = {};
    out->name = name;
    out->type = type;
    out->creator = creator;
    out->version = version;
    out->records = {{0x00, 0x02}};
    for (ByteString& record : InfoSectionRecords(name, about))
        out->records.push_back(std::move(record));
}

inline void AppendBigEndian16(ByteString& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
