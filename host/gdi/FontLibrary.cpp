#include "host/gdi/FontLibrary.h"

namespace host::gdi {

FT_Library FreeTypeLibrary()
{
    struct Holder {
        FT_Library library = nullptr;
        Holder()
        {
            if (FT_Init_FreeType(&library) != 0)
                library = nullptr;
        }
        ~Holder()
        {
            if (library)
                FT_Done_FreeType(library);
        }
    };
    static Holder holder;
    return holder.library;
}

}  // namespace host::gdi
