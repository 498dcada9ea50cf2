// Decodes the PNG of a bitmap resource into a top-down 32-bit DIB section.
#include "host/image/LoadBitmap.h"

#include <cstring>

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

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC found = FindResourceW(instance, name, RT_BITMAP());
    if (!found)
        return HBITMAP();
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    host::image::DecodedPng png;
    if (!bytes || host::image::DecodePng(bytes, SizeofResource(instance, found), &png) != host::image::PngError::None)
        return HBITMAP();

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
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < png.pixels.size(); ++i)
        out[i] = OverWhite(png.pixels[i]);
    return bitmap;
}
