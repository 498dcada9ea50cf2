// Loading a work's identity and decoding its logos.
#include "content/modules/IdentitySection.h"

#include <cstring>

#include "content/modules/RecordCopy.h"

// Copies the 46-byte header into the object and finds logos by arithmetic on the record number
// that follows it. Load ends both texts inside their fields before m_header is pointed at the
// copy, and GetText and GetLogo give nothing useful until it has succeeded. A picture from GetLogo
// is given back through FreeLogo.
bool IdentitySection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    m_headerCopy.section = ReadSectionHeader(raw);
    std::memcpy(m_headerCopy.name, raw + 6, sizeof m_headerCopy.name);
    std::memcpy(m_headerCopy.code, raw + 38, sizeof m_headerCopy.code);
    // A field without its NUL is cut at the field's end, never read past it.
    m_headerCopy.name[sizeof m_headerCopy.name - 1] = 0;
    m_headerCopy.code[sizeof m_headerCopy.code - 1] = 0;
    if (m_headerCopy.section.size != kHeaderSize)
        return false;
    m_header = &m_headerCopy;
    // A logo takes 3 variants x 3 records = 9, so a count of 18 gives 2 logos, and records left
    // over from the division are ignored.
    m_logoCount = static_cast<std::uint16_t>(m_headerCopy.section.count / (kVariants * kVariants));
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.section.count + 1);
    return true;
}

void IdentitySection::Clear()
{
    m_header = nullptr;
    m_logoCount = 0;
    m_firstDataRecord = 0;
}

const char* IdentitySection::GetText(bool name) const
{
    if (!m_header)
        return "";
    // The pointer leads into m_headerCopy, so it is good only while the section lives and a later
    // Load changes the text behind it.
    return name ? m_header->name : m_header->code;
}

PictureHolder* IdentitySection::GetLogo(const std::uint16_t logoAndVariant[2], PictureHolder** out) const
{
    PictureHolder* logo = nullptr;
    RecordView record;
    // Each variant's record is followed by two that are not read.
    if (IsPresent() && logoAndVariant && logoAndVariant[0] < m_logoCount && logoAndVariant[1] < kVariants &&
        CachedRecord(m_firstDataRecord + kVariants * (kVariants * logoAndVariant[0] + logoAndVariant[1]), &record)) {
        // Logo 1 in variant 2 is read at offset 3 x (3 x 1 + 2) = 15 from the first data record.
        auto* bytes = static_cast<std::uint8_t*>(CopyToBlock(record.data, record.size));
        if (bytes)
            logo = DecodePngPicture(bytes, record.size);
    }
    if (out)
        *out = logo;
    return logo;
}

void IdentitySection::FreeLogo(PictureHolder** logo)
{
    if (!logo || !*logo)
        return;
    // The attachment is reached through the picture, so it must be deleted before the picture is
    // released.
    delete (*logo)->attached;
    ReleasePicture(*logo);
    *logo = nullptr;
}
