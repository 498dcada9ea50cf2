// Loading the cross-reference lists and copying one out, checked before it is handed on.
#include "content/modules/CrossReferenceSection.h"

#include "content/modules/RecordCopy.h"

// Keeps its own copy of the section header and leaves the lists in their data records until
// CopyReferenceList is asked for one. Load moves the record number on only once the header is
// accepted.
bool CrossReferenceSection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy = ReadSectionHeader(raw);
    m_unused = ReadBigEndian16(raw + 6);
    if (m_headerCopy.size != kHeaderSize)
        return false;
    m_header = &m_headerCopy;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    // A header at record 4 with count 3 has its data from record 5 and leaves record at 8.
    record = static_cast<std::uint16_t>(record + m_headerCopy.count + 1);
    return true;
}

void CrossReferenceSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

void* CrossReferenceSection::CopyReferenceList(const TextAddress& address) const
{
    RecordView view;
    if (!IsPresent() || !CachedRecord(address.record, &view))
        return nullptr;
    return CopyPackedListAt(view, address.offset);
}
