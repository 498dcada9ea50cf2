// The commentary module's section table and its required sections.
#include "content/modules/CommentaryModule.h"

// Hands the text, entry index and information tags to their sections and other tags to the styled
// base; loading succeeds only when all three are present, since articles are found through the
// index.
bool CCommentaryModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case kTextTag:
            return m_text.Load(record);
        case CCommentaryEntryIndex::kTag:
            return m_entries.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return LoadStyledSection(tag, record);
        }
    });
    return loaded && m_info.IsPresent() && m_text.IsPresent() && m_entries.IsPresent();
}

void CCommentaryModule::Clear()
{
    m_text.Clear();
    m_entries.Clear();
    m_info.Clear();
    ClearStyledSections();
}
