// PNG decoding through libpng's simplified reader, which converts every colour type
// and bit depth to 8-bit RGBA and reports errors instead of aborting.
#include "host/image/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace host::image {
namespace {

constexpr std::size_t kSignatureSize = 8;

// Frees libpng's reader state on every way out of DecodePng.
struct ImageReader {
    png_image image;
    ImageReader()
    {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageReader() { png_image_free(&image); }
};

}  // namespace

PngError DecodePng(const std::uint8_t* bytes, std::size_t size, DecodedPng* out)
{
    *out = DecodedPng{};
    if (bytes == nullptr || size == 0)
        return PngError::Empty;
    if (size < kSignatureSize || png_sig_cmp(bytes, 0, kSignatureSize) != 0)
        return PngError::NotPng;

    ImageReader reader;
    png_image& image = reader.image;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return PngError::Corrupt;
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide ||
        std::uint64_t(image.width) * image.height > kMaxPngPixels)
        return PngError::TooLarge;

    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return PngError::Corrupt;

    out->width = int(image.width);
    out->height = int(image.height);
    out->pixels.resize(std::size_t(image.width) * image.height);
    for (std::size_t i = 0; i < out->pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        out->pixels[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return PngError::None;
}

}  // namespace host::image
