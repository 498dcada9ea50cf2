// A view of pixel memory in one of the layouts that device contexts draw into: the
// 32-bit screen and compatible bitmaps, 24-bit DIB sections and monochrome bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/gdi/Surface.h"
#include "host/win/WinTypes.h"

namespace host::gdi {

enum class PixelFormat : std::uint8_t {
    Xrgb32,  // 0x00RRGGBB in native (little-endian) order: B, G, R, X bytes
    Bgr24,   // B, G, R bytes
    Mono1,   // one bit a pixel, bit 7 leftmost; 1 = white
};

// Pixels inside the canvas are 0x00RRGGBB whatever the memory layout.
struct Canvas {
    std::uint8_t* top = nullptr;  // first byte of the top row
    std::ptrdiff_t stride = 0;    // bytes from a row to the one below it; negative when stored bottom-up
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Xrgb32;

    static Canvas Of(Surface& surface)
    {
        return Canvas{reinterpret_cast<std::uint8_t*>(surface.pixels.data()),
                      static_cast<std::ptrdiff_t>(surface.width) * 4, surface.width, surface.height,
                      PixelFormat::Xrgb32};
    }

    bool IsValid() const { return top != nullptr && width > 0 && height > 0; }
    // The row as 32-bit pixels, for whole-span copies and fills; null unless the canvas is
    // 32 bits a pixel and the row is aligned for them.
    std::uint32_t* Row32(int y) const
    {
        std::uint8_t* row = top + y * stride;
        if (format != PixelFormat::Xrgb32 || reinterpret_cast<std::uintptr_t>(row) % alignof(std::uint32_t) != 0)
            return nullptr;
        return reinterpret_cast<std::uint32_t*>(row);
    }
    RECT Bounds() const { return RECT{0, 0, width, height}; }

    std::uint32_t Read(int x, int y) const
    {
        const std::uint8_t* row = top + y * stride;
        switch (format) {
        case PixelFormat::Xrgb32: {
            std::uint32_t v;
            std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            return v & 0xFFFFFF;
        }
        case PixelFormat::Bgr24: {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
        }
        case PixelFormat::Mono1:
            return (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
        }
        return 0;
    }

    void Write(int x, int y, std::uint32_t rgb) const
    {
        std::uint8_t* row = top + y * stride;
        switch (format) {
        case PixelFormat::Xrgb32: {
            const std::uint32_t v = rgb & 0xFFFFFF;
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &v, 4);
            return;
        }
        case PixelFormat::Bgr24: {
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
            p[0] = static_cast<std::uint8_t>(rgb);
            p[1] = static_cast<std::uint8_t>(rgb >> 8);
            p[2] = static_cast<std::uint8_t>(rgb >> 16);
            return;
        }
        case PixelFormat::Mono1: {
            // A mono bitmap keeps light pixels as white and dark ones as black.
            const unsigned light = ((rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF)) >= 384;
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = static_cast<std::uint8_t>(light ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
            return;
        }
        }
    }
};

// COLORREF is 0x00BBGGRR; the top byte (palette-index flags) has no meaning without a palette.
constexpr std::uint32_t PixelFromColorRef(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorRefFromPixel(std::uint32_t p) { return PixelFromColorRef(p); }

}  // namespace host::gdi
