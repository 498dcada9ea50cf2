// Snapshots through libpng's simplified writer; reading shares the picture decoder.
#include "host/display/Snapshot.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/image/PngDecoder.h"

namespace host::display {

bool WriteSurfacePng(const host::gdi::Surface& surface, const char* path)
{
    if (surface.width <= 0 || surface.height <= 0 || path == nullptr)
        return false;
    std::vector<std::uint8_t> rgb(surface.pixels.size() * 3);
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
        const std::uint32_t pixel = surface.pixels[i];
        // Red first, as PNG_FORMAT_RGB wants: 0x00123456 becomes the bytes 0x12, 0x34, 0x56, and
        // the top byte is left out.
        rgb[i * 3] = std::uint8_t(pixel >> 16);
        rgb[i * 3 + 1] = std::uint8_t(pixel >> 8);
        rgb[i * 3 + 2] = std::uint8_t(pixel);
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.width);
    image.height = png_uint_32(surface.height);
    image.format = PNG_FORMAT_RGB;

    // In the target's own directory, so the rename stays on one file system: "a.png" is first
    // written as "a.png.new", and a failed write leaves an earlier "a.png" as it was.
    const std::string partial = std::string(path) + ".new";
    // The zero after the data is the row stride: libpng then takes the rows as packed, width * 3
    // bytes each, which is how `rgb` is filled.
    const bool written = png_image_write_to_file(&image, partial.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!written || std::rename(partial.c_str(), path) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool WriteScreenPng(const char* path) { return WriteSurfacePng(host::gdi::Screen(), path); }

bool ReadPng(const char* path, host::gdi::Surface* out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    host::image::DecodedPng png;
    if (host::image::DecodePng(bytes.data(), bytes.size(), &png) != host::image::PngError::None)
        return false;
    // Filled apart from `out` and moved there last, so every early return leaves the caller's
    // surface alone. The mask clears the top byte: 0xFF123456 becomes 0x00123456.
    host::gdi::Surface surface(png.width, png.height);
    for (std::size_t i = 0; i < png.pixels.size(); ++i)
        surface.pixels[i] = png.pixels[i] & 0xFFFFFF;
    *out = std::move(surface);
    return true;
}

}  // namespace host::display
