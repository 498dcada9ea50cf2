// The part header (tag 36) of dictionaries and lexicons: a database may hold several parts of
// a work, and a module reads only the sections of its own part.
#pragma once

#include <cstdint>

#include "content/modules/SectionHeader.h"

class CContentModule;
class CPalmDatabase;

struct PartHeader {
    SectionHeader section;
    std::uint32_t partId;
    std::uint16_t spanRecords;  // the records of the part's own sections, after its data records
    std::uint16_t unused;
};
static_assert(sizeof(PartHeader) == 16);  // 14 stored bytes, aligned in memory

constexpr std::uint16_t kPartHeaderTag = 36;
constexpr std::uint16_t kPartHeaderSize = 14;

// Reads the part header at `record` and moves record past it, and past the part's sections
// too when the part is not `partId`. False when the header is unreadable, not 14 bytes, or
// its counts run past the database.
bool StepThroughPartHeader(CPalmDatabase* database, std::uint32_t partId, std::uint16_t& record);
