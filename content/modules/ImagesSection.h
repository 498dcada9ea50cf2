// The images of an image module (tag 32): per image a picture record and a description
// record, and the display format the pictures were made for.
#pragma once

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

// The header in native order; stored, it is 14 bytes without padding.
struct ImagesHeader {
    SectionHeader section;
    std::uint16_t depth;
    std::uint32_t screenSize;  // width x 65536 + height
    std::uint16_t density;
};
static_assert(sizeof(ImagesHeader) == 16);

// The fixed head of a description record: two attribute words, then the title field; the
// description text follows it.
constexpr std::uint32_t kImageTitleOffset = 4;
constexpr std::uint32_t kImageTitleSize = 32;
constexpr std::uint32_t kImageDescriptionOffset = kImageTitleOffset + kImageTitleSize;

class ImagesSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 32;
    static constexpr std::uint16_t kHeaderSize = 14;

    explicit ImagesSection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();

    // Null while absent.
    const ImagesHeader* Header() const { return m_header; }
    std::uint16_t ImageCount() const { return m_imageCount; }
    // The records of an image below the count; false otherwise or when unreadable.
    bool PictureRecord(std::uint16_t image, RecordView* out) const;
    bool DescriptionRecord(std::uint16_t image, RecordView* out) const;

private:
    ImagesHeader m_headerCopy{};
    const ImagesHeader* m_header = nullptr;
    std::uint16_t m_imageCount = 0;
};
