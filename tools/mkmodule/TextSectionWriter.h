// Lays a compressed text out as a text section: the four table records, the index records
// and the string records, filled exactly, with the 26 header bytes that describe them.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mkmodule/TextCompressor.h"

struct TextSectionLayout {
    ByteString header;                // the 26-byte text section header
    std::vector<ByteString> tables;   // token blob, token table, pair blob, pair table
    std::vector<ByteString> index;    // up to 1024 addresses each
    std::vector<ByteString> strings;  // the string records
};

struct TextSectionPlan {
    std::uint16_t headerSize = 26;
    std::uint16_t tag = 18;
    std::uint16_t font = 0;
    std::uint16_t language = 0x454E;  // "EN"
    std::uint16_t stringsPerEntry = 4;
    std::uint16_t headerRecord = 0;   // record index of the section's header record
    std::uint16_t extraRecords = 0;   // the kind's own records between the index and the strings
    std::uint32_t stringRecordSize = 4096;
};

// False when the strings do not fit the addresses (more than 65535 records or offsets).
bool LayOutTextSection(const CompressedText& text, const TextSectionPlan& plan, TextSectionLayout* out);
