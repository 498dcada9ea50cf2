// The two-level expansion of one stored string (byte pairs, then tokens) in one buffer
// sized from the text header, with the input at the buffer's end growing towards the output.
#pragma once

#include <cstdint>

#include "content/modules/DecompressionTables.h"
#include "content/modules/TextSectionHeader.h"

class TextDecompressor {
public:
    // inPlaceWalkOnly: always take the in-place walk, also where the direct expansion of
    // separable strings gives the same text (for tests that compare the two).
    TextDecompressor(const DecompressionTables& tables, const TextSectionHeader& header, bool inPlaceWalkOnly = false)
        : m_tables(tables), m_header(header), m_inPlaceWalkOnly(inPlaceWalkOnly)
    {
    }

    // A new size-prefixed NUL-terminated text (byte count = length + 1) from the stored
    // string s of `length` bytes (no NUL among them); null when the string is malformed
    // (its expansion overruns the buffer, nests without end) or memory runs out.
    char* Decompress(const std::uint8_t* s, std::uint32_t length);

    // The working buffer size for a stored string of n bytes with its NUL.
    static std::uint16_t BufferSize(const TextSectionHeader& header, std::uint16_t n);

private:
    std::uint8_t At(std::uint32_t i) const { return i < m_size ? m_buffer[i] : 0; }
    std::uint32_t RunEnd() const;
    void ExpandPairs(std::uint16_t limit, std::uint8_t next);
    void ExpandPairRun(std::uint16_t limit, std::uint8_t next);
    void ExpandTokens();
    // The pair level over separable strings (see DecompressionTables): each code expands
    // where it stands, in the order and with the room checks of the in-place walk.
    void ExpandSeparable(const std::uint8_t* bytes, std::uint32_t length, std::uint16_t limit);
    // Both levels at once over a separable string whose codes and token bytes are all flat:
    // each code's final text goes straight to the output. The room, nesting and expansion
    // checks are the walk's, so kLeftToWalk for every string the walk refuses and every one
    // this cannot decide; kNotSeparable when a code byte lacks its second byte above the
    // highest code byte.
    enum DirectResult { kDirectDone, kLeftToWalk, kNotSeparable };
    DirectResult ExpandDirect(const std::uint8_t* s, std::uint32_t length, std::uint8_t highest);
    // Whether the walk's room checks fail over the steps before `end` (ended: the whole string,
    // so that the token level's checks are made too).
    struct StepFinder;
    bool WalkOutgrowsRoom(const StepFinder& finder, std::uint32_t end, bool ended, std::int64_t room) const;

    const DecompressionTables& m_tables;
    const TextSectionHeader& m_header;
    std::uint8_t* m_buffer = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_output = 0;  // output cursor
    std::uint32_t m_input = 0;   // input cursor
    std::uint32_t m_depth = 0;
    std::uint32_t m_expansionsLeft = 0;
    std::uint32_t m_pending = 0;  // bytes of the string not yet moved to the output
    bool m_failed = false;
    bool m_inPlaceWalkOnly;
};
