// A Strong's lexicon module (creator ZELd): entries found by their fixed-length key (tag 13),
// their addresses in a table (tag 14), their text in a dictionary text section (tag 21).
#pragma once

#include "content/modules/AddressTableSection.h"
#include "content/modules/DictionaryTextSection.h"
#include "content/modules/IdentitySection.h"
#include "content/modules/KeyTableSection.h"
#include "content/modules/StyledModule.h"

class CStrongsLexiconModule final : public CStyledModule {
public:
    static constexpr std::uint16_t kAddressTag = 14;

    // The text's tables are held only during one decompression.
    CStrongsLexiconModule() : m_text(this, true), m_keys(this), m_addresses(this), m_identity(this) {}
    ~CStrongsLexiconModule() { Close(); }

    bool Load() override;
    void Clear() override;

    bool OpenPart(const DatabaseIdentity* identity, std::uint32_t partId, std::uint16_t minVersion,
                  std::uint16_t maxVersion);
    // The entry's address, moved past its first string; {0, 0} when there is none.
    TextAddress EntryTextAddress(std::uint32_t entry) const;
    // The entry of a key of `length` bytes (see KeyTableSection::FindKey).
    bool FindKey(const std::uint8_t* key, std::uint32_t length, KeyTableEntry* out) const
    {
        return m_keys.FindKey(key, length, out);
    }

    CDictionaryTextSection& Text() { return m_text; }
    const KeyTableSection& Keys() const { return m_keys; }
    const AddressTableSection& Addresses() const { return m_addresses; }
    const IdentitySection& Identity() const { return m_identity; }
    const InfoSection& Info() const { return m_info; }

private:
    std::uint32_t m_partId = 0;
    CDictionaryTextSection m_text;
    KeyTableSection m_keys;
    AddressTableSection m_addresses;
    IdentitySection m_identity;
};
