// The writer runs without a jump buffer: these inputs are ours and libpng aborts the
// test on a mistake in them, which is what a broken fixture should do.
#include "PngFixtures.h"

#include <png.h>
#include <zlib.h>

namespace test_png {
namespace {

// Makes PNG byte streams in memory, by two routes. Encode hands a PngSpec to libpng's writer,
// which passes its output through the io pointer to AppendBytes, so the stream gathers in Encode's
// local vector. Chunk, Signature and Ihdr lay out the pieces by hand, so a caller can join them in
// an order or with contents libpng would refuse.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Highest byte first, as PNG stores its integers: 258 goes out as 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> Encode(const PngSpec& spec)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, Flush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // A tail shorter than a triple is dropped: 7 bytes give two colours.
    for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 greyKey{};
    if (!spec.transparentGrey.empty())
        greyKey.gray = spec.transparentGrey[0];
    // A grey key is one value held in greyKey, so it goes in with a count of zero alphas.
    if (!spec.alphas.empty() || !spec.transparentGrey.empty())
        png_set_tRNS(png, info, spec.alphas.data(), int(spec.alphas.size()),
                     spec.transparentGrey.empty() ? nullptr : &greyKey);

    // The stride comes from the data, so height must not be zero and rows must hold equal rows: 12
    // bytes over height 3 give 4 each.
    const std::size_t rowBytes = spec.rows.size() / std::size_t(spec.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y)
        rows.push_back(const_cast<png_bytep>(spec.rows.data() + rowBytes * std::size_t(y)));
    // libpng keeps these pointers without copying the pixels; rows and spec.rows must live until
    // png_write_png returns.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> Chunk(const std::string& type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    PutU32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the skip of 4 bytes.
    const uLong crc = crc32(0, out.data() + 4, uInt(out.size() - 4));
    PutU32(out, std::uint32_t(crc));
    return out;
}

std::vector<std::uint8_t> Signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

std::vector<std::uint8_t> Ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colorType)
{
    std::vector<std::uint8_t> data;
    PutU32(data, width);
    PutU32(data, height);
    // The zeros are compression, filter and interlace method, making 13 bytes.
    data.insert(data.end(), {bitDepth, colorType, 0, 0, 0});
    return Chunk("IHDR", data);
}

}  // namespace test_png
