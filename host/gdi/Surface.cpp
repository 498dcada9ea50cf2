#include "host/gdi/Surface.h"

namespace host::gdi {

Surface& Screen()
{
    static Surface screen(240, 320, 0xFFFFFF);
    return screen;
}

void ResizeScreen(int width, int height) { Screen() = Surface(width, height, 0xFFFFFF); }

}  // namespace host::gdi
