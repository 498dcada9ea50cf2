// Loading an address table and finding an entry across its records.
#include "content/modules/AddressTableSection.h"

// Loads the table's header and looks up addresses by a running entry number. A successful Load
// moves record past the header and its data records, ready for the next section; a failed one
// leaves it alone. EntryAddress then walks the data records from m_firstDataRecord.
bool AddressTableSection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy = ReadSectionHeader(raw);
    m_unused = ReadBigEndian16(raw + 6);
    if (m_headerCopy.size != RoundUp4(kSectionHeaderSize))
        return false;
    m_header = &m_headerCopy;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.count + 1);
    return true;
}

void AddressTableSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

TextAddress AddressTableSection::EntryAddress(std::uint32_t entry) const
{
    if (!IsPresent())
        return {0, 0};
    for (std::uint32_t i = 0; i < m_header->count; ++i) {
        RecordView view;
        if (!CachedRecord(std::uint32_t(m_firstDataRecord) + i, &view))
            return {0, 0};
        const std::uint32_t n = view.size / 4;
        if (entry < n) {
            TextAddress address;
            ReadTextAddress(view.data + 4 * entry, &address);
            return address;
        }
        // Records may hold different numbers of entries: with 100 in the first, entry 120 becomes
        // entry 20 of the second.
        entry -= n;
    }
    return {0, 0};
}
