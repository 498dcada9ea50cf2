// The explorer module's section table: the topic index is required, title and information
// are optional.
#include "content/modules/ExplorerModule.h"

bool CExplorerModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case TopicIndexSection::kTag:
            return m_topics.Load(record);
        case ExplorerTitleSection::kTag:
            return m_title.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return false;
        }
    });
    return loaded && m_topics.IsPresent();
}

void CExplorerModule::Clear()
{
    m_topics.Clear();
    m_title.Clear();
    m_info.Clear();
}
