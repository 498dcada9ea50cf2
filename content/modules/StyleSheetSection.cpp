// Reading a module's style section header and its first sheet's variant.
#include "content/modules/StyleSheetSection.h"

#include <new>

#include "content/databases/PalmDatabase.h"
#include "content/modules/ModuleStyleProvider.h"

namespace {

// Given when the section is absent, holds no sheets, or its first record can't be read or is
// shorter than the two-byte variant.
constexpr std::uint16_t kNoSheetVariant = 1;

}  // namespace

StyleSheetSection::~StyleSheetSection() { delete m_provider; }

// The caller's index moves only on success, past the header and its data records: a header at
// record 10 with a count of 3 leaves it at 14. On failure the section is cleared and the index
// stays put.
bool StyleSheetSection::Load(std::uint16_t* recordIndexInOut)
{
    std::uint8_t raw[kHeaderSize];
    const std::uint16_t record = *recordIndexInOut;
    if (!CopyHeaderRecord(record, raw, kHeaderSize)) {
        Clear();
        return false;
    }
    m_header = ReadSectionHeader(raw);
    if (m_header.size != kHeaderSize) {
        Clear();
        return false;
    }
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    *recordIndexInOut = static_cast<std::uint16_t>(record + 1 + m_header.count);
    return true;
}

void StyleSheetSection::Clear()
{
    m_firstDataRecord = 0;
    m_header = {};
    // The provider was built on this section, so it goes with it; pointers handed out by
    // GetStyleProvider are dead after this.
    delete m_provider;
    m_provider = nullptr;
}

CModuleStyleProvider* StyleSheetSection::GetStyleProvider()
{
    if (!IsPresent())
        return nullptr;
    // When memory runs out this leaves null, and the next request tries again.
    if (!m_provider)
        m_provider = new (std::nothrow) CModuleStyleProvider(this);
    return m_provider;
}

std::uint16_t StyleSheetSection::FirstSheetVariant() const
{
    RecordView view;
    if (!IsPresent() || m_header.count == 0 || !CachedRecord(m_firstDataRecord, &view) || view.size < 2)
        return kNoSheetVariant;
    return ReadBigEndian16(view.data);
}
