// The 26-byte header of a compressed text section: its decompression parameters and index
// layout, 13 big-endian words in the record, native in memory.
#pragma once

#include <cstdint>

struct TextSectionHeader {
    std::uint16_t size;
    std::uint16_t count;
    std::uint16_t tag;
    std::uint16_t font;
    std::uint16_t language;      // two ASCII letters, the first in the high byte
    std::uint16_t firstPair;     // F
    std::uint16_t pairCount;     // K
    std::uint16_t bufferBase;    // B0
    std::uint16_t bufferDivisor; // B1
    std::uint16_t bufferFactor;  // B2
    std::uint16_t largestLength; // B3
    std::uint16_t indexRecords;
    std::uint16_t stringsPerEntry;  // N
};
static_assert(sizeof(TextSectionHeader) == 26);

void ConvertTextHeader(const std::uint8_t* raw, TextSectionHeader* out);
