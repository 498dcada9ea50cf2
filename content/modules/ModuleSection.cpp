// Checked record access of the section readers.
#include "content/modules/ModuleSection.h"

#include <cstring>

#include "content/databases/PalmDatabase.h"
#include "content/modules/ContentModule.h"
#include "content/modules/SectionHeader.h"

// Gives section readers access to database records with the bounds checked first. CopyHeaderRecord
// brings a header into the caller's buffer and confirms that the data records it counts exist;
// LoadShortHeader builds on it for sections with only the common header. CachedRecord then serves
// the data records. Init must supply the owner first, since without one every read fails.
void ModuleSection::Init(CContentModule* owner)
{
    m_firstDataRecord = 0;
    m_owner = owner;
}

CPalmDatabase* ModuleSection::Database() const { return m_owner ? m_owner->Database() : nullptr; }

bool ModuleSection::CachedRecord(std::uint32_t index, RecordView* out) const
{
    CPalmDatabase* database = Database();
    // Compared before the index is narrowed to 16 bits; otherwise 65537 would pass as record 1.
    if (!database || index >= database->GetRecordCount())
        return false;
    const MemHandle handle = database->GetRecordHandle(static_cast<std::uint16_t>(index));
    if (!handle)
        return false;
    out->data = static_cast<const std::uint8_t*>(MemHandleLock(handle));
    out->size = MemHandleSize(handle);
    MemHandleUnlock(handle);
    return true;
}

bool ModuleSection::CopyHeaderRecord(std::uint16_t record, std::uint8_t* raw, std::uint16_t size) const
{
    CPalmDatabase* database = Database();
    if (!database)
        return false;
    MemHandle handle = nullptr;
    const void* data = database->LockRecord(record, &handle);
    if (!data)
        return false;
    // The second test guards ReadSectionHeader below, which reads six bytes of raw whatever size
    // was asked for.
    const bool fits = MemHandleSize(handle) >= size && size >= kSectionHeaderSize;
    if (fits)
        std::memcpy(raw, data, size);
    database->UnlockRecord(record, handle);
    if (!fits)
        return false;
    const SectionHeader header = ReadSectionHeader(raw);
    // A header at record 7 with count 2 needs records 7 to 9, so at least 10 in the database.
    return std::uint32_t(record) + 1 + header.count <= database->GetRecordCount();
}

bool ModuleSection::LoadShortHeader(std::uint16_t& record, SectionHeader* header)
{
    std::uint8_t raw[kSectionHeaderSize];
    if (!CopyHeaderRecord(record, raw, sizeof raw))
        return false;
    *header = ReadSectionHeader(raw);
    if (header->size != kSectionHeaderSize)
        return false;
    // Reached only after every check, so a refused header leaves both record and the section's
    // start unchanged.
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + header->count + 1);
    return true;
}
