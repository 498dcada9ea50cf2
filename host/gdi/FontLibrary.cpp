#include "host/gdi/FontLibrary.h"

namespace host::gdi {

FT_Library FreeTypeLibrary()
{
    // Made once and never done with: the faces made from it are kept to the process's end.
    static const FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

}  // namespace host::gdi
