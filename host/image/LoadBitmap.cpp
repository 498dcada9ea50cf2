// Decodes the PNG of a bitmap resource, once, into top-down 32-bit DIB sections.
#include "host/image/LoadBitmap.h"

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "host/gdi/WinGdi.h"
#include "host/image/PngDecoder.h"
#include "host/res/Resources.h"
#include "host/win/WinConstants.h"

namespace {

std::uint32_t OverWhite(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        result |= ((channel * alpha + 255 * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

// A new top-down 32-bit bitmap holding the picture's pixels, or null.
HBITMAP BitmapOf(const host::image::DecodedPng& png)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = png.width;
    info.bmiHeader.biHeight = -png.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        return HBITMAP();
    }
    std::memcpy(bits, png.pixels.data(), png.pixels.size() * sizeof png.pixels[0]);
    return bitmap;
}

// A resource's picture as drawn, decoded once: pages and bars load the same pictures at
// every paint. The pictures are forgotten when the resource tables change, since a table
// registered later may hold other bytes at the same place (tests make such tables).
HBITMAP BitmapOfResource(const std::uint8_t* bytes, DWORD size)
{
    static std::mutex mutex;
    static std::map<std::pair<const std::uint8_t*, DWORD>, host::image::DecodedPng> decoded;
    static std::uint32_t generation = 0;
    std::lock_guard lock(mutex);
    if (generation != host::res::ResourceTablesGeneration()) {
        decoded.clear();
        generation = host::res::ResourceTablesGeneration();
    }
    auto found = decoded.find({bytes, size});
    if (found == decoded.end()) {
        host::image::DecodedPng png;
        if (host::image::DecodePng(bytes, size, &png) != host::image::PngError::None)
            return HBITMAP();
        for (std::uint32_t& pixel : png.pixels)
            pixel = OverWhite(pixel);
        found = decoded.emplace(std::pair{bytes, size}, std::move(png)).first;
    }
    return BitmapOf(found->second);
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC found = FindResourceW(instance, name, RT_BITMAP());
    if (!found)
        return HBITMAP();
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    return bytes ? BitmapOfResource(bytes, SizeofResource(instance, found)) : HBITMAP();
}
