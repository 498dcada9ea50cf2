// Checking and stepping over a section that is not kept.
#include "content/modules/UnkeptSection.h"

#include "content/databases/PalmDatabase.h"
#include "content/modules/SectionHeader.h"

namespace {

// Checks a section's header against its tag and moves the record number past the header and data
// records, leaving the number unchanged on failure.
bool SizeFits(std::uint16_t tag, const SectionHeader& header)
{
    switch (tag) {
    case 13:
        return header.size == 12;
    case 14:
    case 22:
        return header.size >= 8;
    case 20:
        // Two data records need 18 + 40 = 58; the minimum of 38 rules out a count of 0.
        return header.size >= 38 && header.size == 18u + 20u * header.count;
    default:
        return false;
    }
}

}  // namespace

bool StepOverUnkeptSection(CPalmDatabase* database, std::uint16_t tag, std::uint16_t& record)
{
    MemHandle handle = nullptr;
    const void* data = database->LockRecord(record, &handle);
    if (!data)
        return false;
    const bool longEnough = MemHandleSize(handle) >= kSectionHeaderSize;
    SectionHeader header{};
    if (longEnough)
        header = ReadSectionHeader(static_cast<const std::uint8_t*>(data));
    database->UnlockRecord(record, handle);
    // Summed in 32 bits so that a large count cannot wrap. Record 10 with count 3 gives 14, which
    // may equal the record count when the section is last.
    const std::uint32_t next = record + 1u + header.count;
    if (!longEnough || !SizeFits(tag, header) || next > database->GetRecordCount())
        return false;
    record = static_cast<std::uint16_t>(next);
    return true;
}
