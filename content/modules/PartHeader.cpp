// Reading a part header inside the load loop of dictionaries and lexicons.
#include "content/modules/PartHeader.h"

#include "PAL/data/BigEndian.h"
#include "content/databases/PalmDatabase.h"

// Reads one part header and works out where loading goes on: at the part's own sections if the id
// matches, or behind them if it doesn't. The caller's record number changes only on success.
bool StepThroughPartHeader(CPalmDatabase* database, std::uint32_t partId, std::uint16_t& record)
{
    MemHandle handle = nullptr;
    const void* data = database->LockRecord(record, &handle);
    if (!data)
        return false;
    const bool longEnough = MemHandleSize(handle) >= kPartHeaderSize;
    PartHeader header{};
    if (longEnough) {
        const auto* raw = static_cast<const std::uint8_t*>(data);
        header = {ReadSectionHeader(raw), ReadBigEndian32(raw + 6), ReadBigEndian16(raw + 10),
                  ReadBigEndian16(raw + 12)};
    }
    database->UnlockRecord(record, handle);
    if (!longEnough || header.section.size != kPartHeaderSize)
        return false;
    // For a header at record 10 with count 2 and spanRecords 20, the wanted part continues at 13
    // and another part at 33.
    std::uint32_t next = record + 1u + header.section.count;
    if (header.partId != partId)
        next += header.spanRecords;
    // Checked in 32 bits before narrowing; a position just past the last record is allowed.
    if (next > database->GetRecordCount())
        return false;
    record = static_cast<std::uint16_t>(next);
    return true;
}
