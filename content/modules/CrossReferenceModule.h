// A cross-reference module: the verse table, the reference lists and the address table
// that numbers them; the information section is optional.
#pragma once

#include "content/modules/AddressTableSection.h"
#include "content/modules/ContentModule.h"
#include "content/modules/CrossReferenceSection.h"
#include "content/modules/VerseTable.h"

class CCrossReferenceModule final : public CContentModule {
public:
    static constexpr std::uint16_t kAddressTag = 10;

    CCrossReferenceModule() : m_verses(this), m_lists(this), m_addresses(this) {}
    ~CCrossReferenceModule() { Close(); }

    bool Load() override;
    void Clear() override;

    VerseTable& Verses() { return m_verses; }
    CrossReferenceSection& Lists() { return m_lists; }
    AddressTableSection& Addresses() { return m_addresses; }

private:
    VerseTable m_verses;
    CrossReferenceSection m_lists;
    AddressTableSection m_addresses;
};
