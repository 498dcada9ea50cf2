// Loading the information section and copying its records out.
#include "content/modules/InfoSection.h"

#include <cstring>

#include "PAL/system/MemBlock.h"

bool InfoSection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kSectionHeaderSize];
    if (!CopyHeaderRecord(record, raw, sizeof raw))
        return false;
    m_headerCopy = ReadSectionHeader(raw);
    if (m_headerCopy.size != kSectionHeaderSize)
        return false;
    m_header = &m_headerCopy;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.count + 1);
    return true;
}

void InfoSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

void* InfoSection::CopyRecord(std::uint16_t i) const
{
    if (!IsPresent() || i >= m_header->count)
        return nullptr;
    RecordView view;
    if (!CachedRecord(std::uint32_t(m_firstDataRecord) + i, &view))
        return nullptr;
    void* copy = MemBlockNew(view.size);
    if (copy && view.size)
        std::memcpy(copy, view.data, view.size);
    return copy;
}
