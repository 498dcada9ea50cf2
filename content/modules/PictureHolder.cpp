// Decoding module pictures into image objects and freeing them.
#include "content/modules/PictureHolder.h"

#include <new>

#include "PAL/system/MemBlock.h"
#include "host/image/Picture.h"

PictureHolder* DecodePngPicture(std::uint8_t* bytes, std::uint32_t size)
{
    auto* holder = new (std::nothrow) PictureHolder{nullptr, bytes, nullptr};
    if (holder)
        holder->image = new (std::nothrow) host::image::Picture;
    // A picture that does not decode is refused here rather than handed on empty: its
    // users would only find out when drawing it.
    if (!holder || !holder->image || holder->image->Decode(bytes, size) != host::image::PngError::None) {
        if (holder)
            ReleasePicture(holder);
        else
            MemBlockFree(bytes);
        return nullptr;
    }
    return holder;
}

void ReleasePicture(PictureHolder* picture)
{
    if (!picture)
        return;
    delete picture->image;
    MemBlockFree(picture->bytes);
    delete picture;
}
