// A 32-bit pixel buffer (0x00RRGGBB, top row first): the screen and the bitmaps
// compatible with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "host/gdi/PixelAllocator.h"

namespace host::gdi {

// Sets `count` pixels from `first` to one value. The C library's wide-character fill stores
// many pixels an instruction where a plain loop stores one: a screen's fills take an eighth
// of the time.
inline void FillPixels(std::uint32_t* first, std::size_t count, std::uint32_t pixel)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(pixel), count);
}

struct Surface {
    int width = 0;
    int height = 0;
    PixelVector pixels;

    Surface() = default;
    Surface(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h)
    {
        FillPixels(pixels.data(), pixels.size(), fill);
    }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct ScreenExtent {
    int width = 0;
    int height = 0;
};

// The screen framebuffer, 240 x 320 unless the display is set up with another size. Its
// pixels are made, white, when something first draws on or reads the screen: a run that
// nobody sees may never do either.
Surface& Screen();
// The screen's size, asked without making its pixels.
ScreenExtent ScreenSize();
// A new screen of that size, white wherever it is first looked at.
void ResizeScreen(int width, int height);

}  // namespace host::gdi
