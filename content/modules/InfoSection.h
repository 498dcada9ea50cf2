// The information section (tag 7) that every module kind may carry: record 0 of the section
// lists the About topics, each further record holds one About text.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

class InfoSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 7;

    bool Load(std::uint16_t& record);
    void Clear();
    // A new size-prefixed copy of data record i of the section, or null.
    void* CopyRecord(std::uint16_t i) const;

private:
    const SectionHeader* m_header = nullptr;
    SectionHeader m_headerCopy{};
};
