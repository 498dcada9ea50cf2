// An image module (creator ZELi): pictures for verses, found through the verse-to-image index,
// each with its attribute words, title and description, and the display format they suit.
#pragma once

#include "content/modules/ImagesSection.h"
#include "content/modules/PictureHolder.h"
#include "content/modules/StyledModule.h"
#include "content/modules/VerseImageIndex.h"

class CImageModule final : public CStyledModule {
public:
    CImageModule() : m_verseImages(this), m_images(this) {}
    ~CImageModule() { Close(); }

    bool Load() override;
    void Clear() override;

    CVerseImageIndex& VerseImages() { return m_verseImages; }
    const InfoSection& Info() const { return m_info; }

    // The depth, screen size (width x 65536 + height) and density the pictures were made
    // for; zeros without an images section.
    void GetImagesInfo(std::uint16_t* depth, std::uint32_t* size, std::uint16_t* density) const;

    // Each of these fails (false or null) without an images section, for an image at or past
    // the count, or for a description record too short for what is asked.
    bool GetImageSize(std::uint16_t image, std::uint16_t words[2]) const;
    // At most size - 1 bytes of the title, and always a NUL at dst[size - 1].
    bool GetImageTitle(std::uint16_t image, char* dst, std::uint16_t size) const;
    // A new size-prefixed text with its NUL; null when the description is empty or has no NUL
    // within its record.
    char* GetImageDescription(std::uint16_t image) const;
    // The decoded picture, also stored in *out when out is not null; null when its bytes are
    // no whole PNG.
    PictureHolder* LoadImage(std::uint16_t image, PictureHolder** out) const;
    void FreeImage(PictureHolder* picture) const { ReleasePicture(picture); }

private:
    CVerseImageIndex m_verseImages;
    ImagesSection m_images;
};
