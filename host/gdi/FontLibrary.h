// The one FreeType library instance of the process.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace host::gdi {

// Null when FreeType could not start.
FT_Library FreeTypeLibrary();

}  // namespace host::gdi
