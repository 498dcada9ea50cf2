// The image module's section table and the operations on its images.
#include "content/modules/ImageModule.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "content/modules/RecordCopy.h"

// Sends each section of the module to its loader by tag, then answers questions about single
// images from the records of the images section. The size, title and description come from an
// image's description record, the picture from its picture record. Texts and pictures are worked
// on as copies, so results do not point into the records.
bool CImageModule::Load()
{
    const bool loaded = LoadSections([this](std::uint16_t tag, std::uint16_t& record) {
        switch (tag) {
        case CVerseImageIndex::kTag:
            return m_verseImages.Load(record);
        case ImagesSection::kTag:
            return m_images.Load(record);
        case InfoSection::kTag:
            return m_info.Load(record);
        default:
            return LoadStyledSection(tag, record);
        }
    });
    // The information section and the verse index are required. A module without an images section
    // still loads, and its image queries then fail.
    return loaded && m_info.IsPresent() && m_verseImages.IsPresent();
}

void CImageModule::Clear()
{
    m_verseImages.Clear();
    m_images.Clear();
    m_info.Clear();
    ClearStyledSections();
}

void CImageModule::GetImagesInfo(std::uint16_t* depth, std::uint32_t* size, std::uint16_t* density) const
{
    const ImagesHeader* header = m_images.Header();
    if (depth)
        *depth = header ? header->depth : 0;
    if (size)
        *size = header ? header->screenSize : 0;
    if (density)
        *density = header ? header->density : 0;
}

bool CImageModule::GetImageSize(std::uint16_t image, std::uint16_t words[2]) const
{
    RecordView record;
    if (!m_images.DescriptionRecord(image, &record) || record.size < kImageTitleOffset)
        return false;
    // The length check above covers these 4 bytes; on failure the caller's words stay as they
    // were.
    words[0] = ReadBigEndian16(record.data);
    words[1] = ReadBigEndian16(record.data + 2);
    return true;
}

bool CImageModule::GetImageTitle(std::uint16_t image, char* dst, std::uint16_t size) const
{
    RecordView record;
    // A size of 0 is refused first because size - 1u would wrap to a huge limit below. The record
    // must hold the whole title field, 36 bytes with the two words before it.
    if (!dst || size == 0 || !m_images.DescriptionRecord(image, &record) || record.size < kImageDescriptionOffset)
        return false;
    // The title ends at its NUL or at the end of its field, whichever comes first.
    const auto* title = reinterpret_cast<const char*>(record.data + kImageTitleOffset);
    const std::size_t length = strnlen(title, std::min<std::size_t>(kImageTitleSize, size - 1u));
    std::memcpy(dst, title, length);
    // The rest of the buffer is zeroed, which also ends the text: with a size of 10 and a title of
    // 20 letters, 9 are copied and dst[9] is the NUL.
    std::memset(dst + length, 0, size - length);
    return true;
}

char* CImageModule::GetImageDescription(std::uint16_t image) const
{
    RecordView record;
    // The size must exceed 36 before the byte at offset 36 is looked at.
    if (!m_images.DescriptionRecord(image, &record) || record.size <= kImageDescriptionOffset ||
        record.data[kImageDescriptionOffset] == 0)
        return nullptr;
    const std::uint8_t* text = record.data + kImageDescriptionOffset;
    const void* nul = std::memchr(text, 0, record.size - kImageDescriptionOffset);
    if (!nul)
        return nullptr;
    // The + 1 takes the NUL along; bytes after it in the record are left behind.
    return static_cast<char*>(CopyToBlock(text, static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - text) + 1));
}

PictureHolder* CImageModule::LoadImage(std::uint16_t image, PictureHolder** out) const
{
    PictureHolder* picture = nullptr;
    RecordView record;
    if (m_images.PictureRecord(image, &record)) {
        // The pictures are stored unscrambled: the copy is decoded as it stands.
        auto* bytes = static_cast<std::uint8_t*>(CopyToBlock(record.data, record.size));
        if (bytes)
            picture = DecodePngPicture(bytes, record.size);
    }
    if (out)
        *out = picture;
    return picture;
}
