// Loading the explorer's title section and copying its title out.
#include "content/modules/ExplorerTitleSection.h"

#include <cstring>

#include "content/modules/RecordCopy.h"

bool ExplorerTitleSection::Load(std::uint16_t& record)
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

void ExplorerTitleSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

void* ExplorerTitleSection::CopyTitle() const
{
    RecordView view;
    if (!IsPresent() || m_header->count == 0 || !CachedRecord(m_firstDataRecord, &view) ||
        !std::memchr(view.data, 0, view.size))
        return nullptr;
    return CopyToBlock(view.data, view.size);
}
