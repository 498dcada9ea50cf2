// The lexicon's section table, its parts and its entry addresses.
#include "content/modules/StrongsLexiconModule.h"

#include "content/modules/PartHeader.h"
#include "content/modules/UnkeptSection.h"

namespace {

// Loads a lexicon by sending each section's tag to the reader that understands it, and resolves
// entry numbers to text addresses. Each reader gets the current record number by reference and
// moves it past its own section, which is how the walk reaches the next one. OpenPart chooses the
// part whose sections are read.
constexpr std::uint16_t kUnkeptWordList = 20;
constexpr std::uint16_t kUnkeptAddresses = 22;

}  // namespace

bool CStrongsLexiconModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case CDictionaryTextSection::kTag:
            return m_text.Load(record);
        case KeyTableSection::kTag:
            return m_keys.Load(record);
        case kAddressTag:
            return m_addresses.Load(record);
        case kUnkeptWordList:
        case kUnkeptAddresses:
            // These sections are known but not kept; they are stepped over so that the walk can go
            // on.
            return StepOverUnkeptSection(m_database, tag, record);
        case kPartHeaderTag:
            // For a part other than m_partId this also skips the part's sections, so they never
            // reach the readers here.
            return StepThroughPartHeader(m_database, m_partId, record);
        case IdentitySection::kTag:
            return m_identity.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return LoadStyledSection(tag, record);
        }
    });
    // Text, identity and info are required. A lexicon without a key table or addresses still
    // loads, and its key searches then find nothing.
    return loaded && m_info.IsPresent() && m_text.IsPresent() && m_identity.IsPresent();
}

void CStrongsLexiconModule::Clear()
{
    m_text.Clear();
    m_keys.Clear();
    m_addresses.Clear();
    m_identity.Clear();
    m_info.Clear();
    ClearStyledSections();
}

bool CStrongsLexiconModule::OpenPart(const DatabaseIdentity* identity, std::uint32_t partId,
                                     std::uint16_t minVersion, std::uint16_t maxVersion)
{
    // Load compares part headers with this id, so it has to be set before any sections are read.
    m_partId = partId;
    return Open(identity, minVersion, maxVersion);
}

TextAddress CStrongsLexiconModule::EntryTextAddress(std::uint32_t entry) const
{
    TextAddress address = m_addresses.EntryAddress(entry);
    // An entry without an address and one whose string can't be skipped both give {0, 0}, so
    // callers have one failure value to test.
    if (IsNoAddress(address) || !m_text.SkipString(address))
        return {0, 0};
    return address;
}
