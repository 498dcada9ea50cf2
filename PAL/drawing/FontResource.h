// Platform fonts made from the logical-font records of ZELF resources.
#pragma once

#include "PAL/system/PalTypes.h"
#include "host/gdi/WinGdi.h"

constexpr u32 kFontResourceType = 0x7A656C66;  // 'zelf', stored as ZELF

// A new platform font from ZELF resource `id`, or null when the resource is missing, is
// shorter than a logical-font record, or the font can't be made; *out gets the same value.
// The caller owns the font.
HFONT LoadFontResource(u16 id, HFONT* out);
