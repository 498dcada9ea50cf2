/*
 * Holds the one screen framebuffer and makes its pixels on demand: ResizeScreen only records the
 * size and drops the old buffer, and the next call of Screen fills a new white one.
 */
#include "host/gdi/Surface.h"

namespace host::gdi {
namespace {

struct LazyScreen {
    ScreenExtent size{240, 320};
    Surface surface;  // empty until first asked for
};

LazyScreen& TheScreen()
{
    static LazyScreen screen;
    return screen;
}

}  // namespace

Surface& Screen()
{
    LazyScreen& screen = TheScreen();
    // An empty buffer is the mark for "not made yet".
    if (screen.surface.pixels.empty())
        screen.surface = Surface(screen.size.width, screen.size.height, 0xFFFFFF);
    return screen.surface;
}

ScreenExtent ScreenSize() { return TheScreen().size; }

void ResizeScreen(int width, int height)
{
    LazyScreen& screen = TheScreen();
    screen.size = ScreenExtent{width, height};
    screen.surface = Surface();
}

}  // namespace host::gdi
