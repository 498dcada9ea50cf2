// The cross-reference module's section table and its required sections.
#include "content/modules/CrossReferenceModule.h"

// Sends each section header to the reader for its tag, which must move the record number past its
// section. A tag without a case fails the whole load, except for filler records, which
// LoadSections skips before asking.
bool CCrossReferenceModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case VerseTable::kTag:
            return m_verses.Load(record);
        case CrossReferenceSection::kTag:
            return m_lists.Load(record);
        case kAddressTag:
            return m_addresses.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return false;
        }
    });
    // m_info may be absent without failing the load.
    return loaded && m_verses.IsPresent() && m_lists.IsPresent() && m_addresses.IsPresent();
}

void CCrossReferenceModule::Clear()
{
    m_verses.Clear();
    m_lists.Clear();
    m_addresses.Clear();
    m_info.Clear();
}
