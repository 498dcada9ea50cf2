// Loading the cross-reference lists and copying one out, checked before it is handed on.
#include "content/modules/CrossReferenceSection.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/PackedReference.h"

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
    if (!IsPresent() || !CachedRecord(address.record, &view) || address.offset >= view.size)
        return nullptr;
    const std::uint32_t length = CheckedPackedListLength(view.data + address.offset, view.size - address.offset);
    if (length == 0)
        return nullptr;
    void* copy = MemBlockNew(length);
    if (copy)
        std::memcpy(copy, view.data + address.offset, length);
    return copy;
}
