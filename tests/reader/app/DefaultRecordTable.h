// The default preferences record as a table over its whole stored layout, one row per field
// or padding run, so that a test can compare any record with it byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reader_test {

struct RecordField {
    std::uint16_t offset;
    std::uint16_t width;
    std::vector<std::uint8_t> pattern;  // repeated over the width, little-endian values
    const char* name;
};

// Every byte of the 6024-byte record, in order, without gaps.
const std::vector<RecordField>& DefaultRecordTable();

// Empty when bytes[from, to) equal the default record there; else one line per field that
// differs there, with its offset and name.
std::string DifferencesFromDefaults(const std::uint8_t* bytes, std::uint16_t from, std::uint16_t to);

}  // namespace reader_test
