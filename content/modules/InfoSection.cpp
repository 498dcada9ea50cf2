// Loading the information section and copying its records out.
#include "content/modules/InfoSection.h"

#include "content/modules/RecordCopy.h"

// Keeps a native copy of the section's header and hands out its data records as separate blocks.
bool InfoSection::Load(std::uint16_t& record)
{
    if (!LoadShortHeader(record, &m_headerCopy))
        return false;
    m_header = &m_headerCopy;
    return true;
}

void InfoSection::Clear()
{
    m_header = nullptr;
    m_firstDataRecord = 0;
}

void* InfoSection::CopyRecord(std::uint16_t i) const
{
    // The count bounds i, so a request cannot run on into the records of the next section.
    if (!IsPresent() || i >= m_header->count)
        return nullptr;
    RecordView view;
    if (!CachedRecord(std::uint32_t(m_firstDataRecord) + i, &view))
        return nullptr;
    return CopyToBlock(view.data, view.size);
}
