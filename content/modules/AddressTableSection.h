// A numbered table of text addresses spread over records (tags 3, 10, 14, 22, 34, 53).
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"
#include "content/modules/TextAddress.h"

class AddressTableSection : public ModuleSection {
public:
    static constexpr std::uint16_t kHeaderSize = 8;

    explicit AddressTableSection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();
    // {0, 0} beyond the table.
    TextAddress EntryAddress(std::uint32_t entry) const;

private:
    const SectionHeader* m_header = nullptr;
    SectionHeader m_headerCopy{};
    std::uint16_t m_unused = 0;
};
