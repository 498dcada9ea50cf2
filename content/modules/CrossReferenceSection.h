// The cross-reference module's lists (tag 9): packed reference lists addressed by text address.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"
#include "content/modules/TextAddress.h"

class CrossReferenceSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 9;
    static constexpr std::uint16_t kHeaderSize = 8;

    explicit CrossReferenceSection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();
    // A new size-prefixed copy of the list at the address; null when no valid list that
    // ends within its record stands there.
    void* CopyReferenceList(const TextAddress& address) const;
    // Header word 3: 0 when the markers leading here are shown, 1 when they are invisible links.
    std::uint16_t LinkMode() const { return m_unused; }

private:
    const SectionHeader* m_header = nullptr;
    SectionHeader m_headerCopy{};
    std::uint16_t m_unused = 0;
};
