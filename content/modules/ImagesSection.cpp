// Loading the images section and finding an image's two records.
#include "content/modules/ImagesSection.h"

// Reads the 14-byte header and maps an image number to its pair of records, the picture first and
// the description after it. Both lookups depend on the count and first data record that Load sets
// and Clear zeroes.
bool ImagesSection::Load(std::uint16_t& record)
{
    std::uint8_t raw[kHeaderSize];
    if (!CopyHeaderRecord(record, raw, kHeaderSize))
        return false;
    // The fields are read one by one, since the struct is padded to 16 bytes and cannot take the
    // stored 14 directly.
    m_headerCopy = {ReadSectionHeader(raw), ReadBigEndian16(raw + 6), ReadBigEndian32(raw + 8),
                    ReadBigEndian16(raw + 12)};
    if (m_headerCopy.section.size != kHeaderSize)
        return false;
    m_header = &m_headerCopy;
    // A count of 7 gives 3 images; the odd record is skipped but never served.
    m_imageCount = static_cast<std::uint16_t>(m_headerCopy.section.count / 2);
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    record = static_cast<std::uint16_t>(record + m_headerCopy.section.count + 1);
    return true;
}

void ImagesSection::Clear()
{
    m_header = nullptr;
    m_imageCount = 0;
    m_firstDataRecord = 0;
}

bool ImagesSection::PictureRecord(std::uint16_t image, RecordView* out) const
{
    return IsPresent() && image < m_imageCount && CachedRecord(m_firstDataRecord + 2u * image, out);
}

bool ImagesSection::DescriptionRecord(std::uint16_t image, RecordView* out) const
{
    return IsPresent() && image < m_imageCount && CachedRecord(m_firstDataRecord + 2u * image + 1, out);
}
