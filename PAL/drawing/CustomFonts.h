// How font objects enter their platform fonts in the draw state's font table under custom
// ids from the font manager's allocator, and take them out again.
#pragma once

#include "PAL/drawing/FontInterfaces.h"
#include "host/gdi/WinGdi.h"

constexpr i16 kStandardFontId = 0;
constexpr i16 kStandardBoldFontId = 1;
constexpr u16 kFirstCustomFontId = 128;

// Registers the font under a new custom id and returns the id. Without a font, or without
// a free id (the font is then deleted), the standard font of the weight stands in.
i16 RegisterCustomFont(HFONT font, bool bold, CFontIdAllocator* allocator);
// Removes a custom id's font from the font table (deleting it) and frees the id; the
// standard ids and -1 are left alone.
void ReleaseCustomFontId(i16 id, CFontIdAllocator* allocator);
