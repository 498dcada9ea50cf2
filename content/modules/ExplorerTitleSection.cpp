// Loading the explorer's title section and copying its title out.
#include "content/modules/ExplorerTitleSection.h"

#include <cstring>

#include "content/modules/RecordCopy.h"

// Keeps a copy of the section's header, to which m_header points only after a successful load, and
// copies the title record out on request.
bool ExplorerTitleSection::Load(std::uint16_t& record)
{
    if (!LoadShortHeader(record, &m_headerCopy))
        return false;
    m_header = &m_headerCopy;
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
    // The NUL must lie within the record, so that reading the copy as a string stops inside it.
    if (!IsPresent() || m_header->count == 0 || !CachedRecord(m_firstDataRecord, &view) ||
        !std::memchr(view.data, 0, view.size))
        return nullptr;
    return CopyToBlock(view.data, view.size);
}
