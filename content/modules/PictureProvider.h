// The pictures of a dictionary, by 16-bit id: what the study tools ask a module that has them.
#pragma once

#include <cstdint>

#include "content/modules/PictureHolder.h"

class CPictureProvider {
public:
    // The picture whose id is *id, also stored in *out when out is not null; null when none.
    virtual PictureHolder* GetPicture(const std::uint32_t* id, PictureHolder** out) = 0;
    virtual void FreePicture(PictureHolder* picture) = 0;
    // A new size-prefixed array of PictureListEntry, one per picture, and its count; null
    // when there are none.
    virtual void* ListPictures(std::uint16_t* count) = 0;

protected:
    ~CPictureProvider() = default;
};
