// The Bible module's section table and its required sections.
#include "content/modules/BibleTextModule.h"

// Hands each section tag to the member that loads it and leaves other tags to the styled base;
// loading succeeds only when both the text and the information section are present afterwards.
bool CBibleTextModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case CBibleTextSection::kTag:
            return m_text.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return LoadStyledSection(tag, record);
        }
    });
    return loaded && m_info.IsPresent() && m_text.IsPresent();
}

void CBibleTextModule::Clear()
{
    m_text.Clear();
    m_info.Clear();
    ClearStyledSections();
}
