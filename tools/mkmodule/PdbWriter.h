// Writes a Palm database file: the 78-byte header, the record list and the records, in the
// byte layout the data manager reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using ByteString = std::vector<std::uint8_t>;

struct PdbContents {
    std::string name;  // at most 31 characters are stored
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    std::uint16_t version = 0;
    std::uint16_t attributes = 0;
    std::vector<ByteString> records;
};

// The whole file as bytes.
ByteString SerializePdb(const PdbContents& contents);
// Writes "<path>.new" and renames it over path, so a failed write leaves the old file; false
// on any failure.
bool WritePdbFile(const std::filesystem::path& path, const PdbContents& contents);
