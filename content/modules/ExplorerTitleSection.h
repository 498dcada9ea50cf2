// The explorer's title section (tag 12): its first data record holds the explorer's title.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

class ExplorerTitleSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 12;

    explicit ExplorerTitleSection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();
    // A new size-prefixed copy of the title record; null while the section is absent, when it
    // has no data record, or when the title does not end with a NUL within the record.
    void* CopyTitle() const;

private:
    const SectionHeader* m_header = nullptr;
    SectionHeader m_headerCopy{};
};
