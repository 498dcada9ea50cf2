// The Bible module's section table and its required sections.
#include "content/modules/BibleTextModule.h"

namespace {

constexpr std::uint16_t kFontTags[] = {17, 24};
constexpr std::uint16_t kStyleTag = 19;

}  // namespace

bool CBibleTextModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case CBibleTextSection::kTag:
            return m_text.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        case kFontTags[0]:
        case kFontTags[1]:
        case kStyleTag:
            return StepOverSection(record);
        default:
            return false;
        }
    });
    return loaded && m_info.IsPresent() && m_text.IsPresent();
}

void CBibleTextModule::Clear()
{
    m_text.Clear();
    m_info.Clear();
}
