// A picture decoded from module bytes: the image object, the bytes it was decoded from and
// what a user attached to it, made and freed only by the two operations here.
#pragma once

#include <cstdint>

namespace host::image {
class Picture;
}

// An object a user hangs on a picture; deleted with the logo that carries it.
class CPictureAttachment {
public:
    virtual ~CPictureAttachment() = default;
};

// The image object stands first, so that a holder's address serves the drawing calls as
// the address of its image.
struct PictureHolder {
    host::image::Picture* image;
    std::uint8_t* bytes;  // a size-prefixed block
    CPictureAttachment* attached;
};
static_assert(sizeof(PictureHolder) == 3 * sizeof(void*));

// Takes over `bytes` (a size-prefixed block holding at least `size` bytes) and decodes its
// PNG. Null, with the block freed, when memory runs out or the bytes are not a whole PNG.
PictureHolder* DecodePngPicture(std::uint8_t* bytes, std::uint32_t size);
// Deletes the image object, frees the bytes and the holder; null is allowed. The attached
// object is left to the caller.
void ReleasePicture(PictureHolder* picture);
