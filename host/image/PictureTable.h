// Pictures by 32-bit id, so that records carrying one keep their stored sizes.
#pragma once

#include "host/image/Picture.h"
#include "host/win/WinTypes.h"

namespace host::image {

struct PictureTag;
using PictureId = Handle<PictureTag>;

// A new picture without pixel data; null only when the ids are used up.
PictureId CreatePicture();
// Null for an id that names no live picture (never made, or destroyed).
Picture* FindPicture(PictureId id);
// Destroying null or an unknown id does nothing.
void DestroyPicture(PictureId id);

}  // namespace host::image
