// The faces opened for logical fonts, shared by every font object that maps to the same
// file, size and synthetic style.
#pragma once

#include "host/gdi/FontFace.h"
#include "host/gdi/WinGdi.h"

namespace host::gdi {

// The face that draws a logical font; null only when no font file at all can be opened.
// Valid until the set of added font files changes.
FontFace* FaceForLogFont(const LOGFONTW& font);
// The face that draws the font selected into the device context; null without one.
FontFace* SelectedFace(HDC hdc);

// How the size of a logical font reads: positive cell height, negative character height,
// 0 a default.
FaceSize SizeOfLogFont(const LOGFONTW& font);

}  // namespace host::gdi
