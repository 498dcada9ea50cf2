/*
 * Feeds PNG streams from memory to DecodePng and checks the ARGB pixels or the error that comes
 * back. Good pictures are made by the fixtures' encoder from a PngSpec, which also supplies the
 * expected size. Broken ones are joined from single chunks, so that one part can be wrong while
 * the rest stays valid. On failure the tests expect an empty result as well as an error, and the
 * last test cuts a good stream at each length before its end.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <zlib.h>

#include "PngFixtures.h"
#include "host/image/PngDecoder.h"

using host::image::DecodedPng;
using host::image::DecodePng;
using host::image::PngError;
using test_png::PngSpec;

namespace {

// One picture to encode and the pixels it must decode to, listed row by row from the top.
struct ColourCase {
    const char* name;
    PngSpec spec;
    std::vector<std::uint32_t> expected;  // 0xAARRGGBB
};

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Packs scanlines as a zlib stream, the form that IDAT data has in a PNG.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw)
{
    // The upper bound for the packed size, so the buffer is large enough before the real size is
    // known.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> out(size);
    // `size` goes in as the room available and comes back as the bytes written; the resize then
    // cuts off the unused rest.
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

// A 1x1 RGB stream made chunk by chunk, for cases that break one field of it.
std::vector<std::uint8_t> HandMadeRgbPixel(const std::vector<std::uint8_t>& ihdr, const std::vector<std::uint8_t>& scanlines)
{
    // The header comes in as a finished chunk, so a caller can damage even its checksum. The
    // scanlines are packed here, so a wrong filter byte or missing row sits inside a valid zlib
    // stream.
    return Concat({test_png::Signature(), ihdr, test_png::Chunk("IDAT", Deflate(scanlines)), test_png::Chunk("IEND", {})});
}

}  // namespace

TEST(PngDecoder, EveryColourTypeBecomesArgb)
{
    // Samples narrower than a byte are packed from the high bit. In grey1, 0xA0 is 1010 0000, so
    // four pixels read white, black, white, black. In the palette case 00 01 10 00 gives the
    // indexes 0, 1, 2 and two unused bits. A transparent pixel keeps its colour: the green entry
    // becomes 0x0000FF00, not 0.
    const ColourCase cases[] = {
        {"rgb8", {.width = 2, .colorType = PNG_COLOR_TYPE_RGB, .rows = {255, 0, 0, 0, 0, 255}}, {0xFFFF0000, 0xFF0000FF}},
        {"rgba8", {.width = 2, .colorType = PNG_COLOR_TYPE_RGBA, .rows = {0, 255, 0, 128, 10, 20, 30, 255}}, {0x8000FF00, 0xFF0A141E}},
        {"grey1", {.width = 4, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .rows = {0xA0}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        {"grey16", {.width = 2, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16, .rows = {0xFF, 0xFF, 0, 0}}, {0xFFFFFFFF, 0xFF000000}},
        {"greyAlpha8", {.colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {100, 255}}, {0xFF646464}},
        {"rgb16", {.colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16, .rows = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF}}, {0xFFFF00FF}},
        // Palette entries 0 red, 1 green made transparent by tRNS, 2 blue; 2-bit indexes.
        {"palette2WithAlpha",
         {.width = 3, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2, .rows = {0b00011000},
          .palette = {255, 0, 0, 0, 255, 0, 0, 0, 255}, .alphas = {255, 0}},
         {0xFFFF0000, 0x0000FF00, 0xFF0000FF}},
        // Grey 8-bit with the value 7 keyed transparent.
        {"greyKeyed", {.width = 2, .colorType = PNG_COLOR_TYPE_GRAY, .rows = {7, 200}, .transparentGrey = {7}}, {0x00070707, 0xFFC8C8C8}},
        // Adam7 spreads a 3x3 picture over passes; rows must come back in place.
        {"rgbInterlaced",
         {.width = 3, .height = 3, .colorType = PNG_COLOR_TYPE_RGB, .interlaced = true,
          .rows = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0, 0, 9, 0, 0}},
         {0xFF010000, 0xFF020000, 0xFF030000, 0xFF040000, 0xFF050000, 0xFF060000, 0xFF070000, 0xFF080000,
          0xFF090000}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = test_png::Encode(c.spec);
        DecodedPng png;
        // A failed decode ends the whole test here, since the comparisons below need a result.
        ASSERT_EQ(DecodePng(bytes.data(), bytes.size(), &png), PngError::None);
        EXPECT_EQ(png.width, c.spec.width);
        EXPECT_EQ(png.height, c.spec.height);
        EXPECT_EQ(png.pixels, c.expected);
    }
}

TEST(PngDecoder, SizesFromOnePixelToWideAndTall)
{
    // Covers a single pixel, a single column, and sizes above 255, where the coordinates no longer
    // fit the byte they are stored in.
    for (auto [width, height] : {std::pair{1, 1}, {1, 300}, {513, 2}, {17, 33}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        PngSpec spec{.width = width, .height = height, .colorType = PNG_COLOR_TYPE_RGB};
        // Each pixel's colour is made from its own position, so a shifted or swapped row gives
        // wrong values.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                spec.rows.insert(spec.rows.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
        const std::vector<std::uint8_t> bytes = test_png::Encode(spec);
        DecodedPng png;
        ASSERT_EQ(DecodePng(bytes.data(), bytes.size(), &png), PngError::None);
        ASSERT_EQ(png.pixels.size(), std::size_t(width) * height);
        const int x = width - 1;
        const int y = height - 1;
        // The last pixel is reached only if all rows before it have the right length. For 513x2 it
        // is x = 512, y = 1: red is 512 & 0xFF = 0, green 1 and blue 513 & 0xFF = 1, so
        // 0xFF000101.
        EXPECT_EQ(png.pixels.back(), 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 |
                                         std::uint32_t((x ^ y) & 0xFF));
    }
}

TEST(PngDecoder, BrokenStreamsFailCleanly)
{
    // The arguments are width, height, bit depth and colour type; 2 is RGB, and 3, used further
    // down, is palette.
    const std::vector<std::uint8_t> goodIhdr = test_png::Ihdr(1, 1, 8, 2);
    const std::vector<std::uint8_t> onePixel = {0, 1, 2, 3};  // filter byte, then RGB
    std::vector<std::uint8_t> badCrcIhdr = goodIhdr;
    // A PNG chunk ends with its checksum, so flipping the last byte leaves the header fields
    // intact and makes only the checksum wrong.
    badCrcIhdr.back() ^= 0xFF;

    struct BrokenCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PngError expected;
    };
    // The rows follow the stream from its start: signature, header, then image data. In
    // tooFewScanlines the header claims four rows while the data holds one. In badFilterByte the
    // row starts with 9, but PNG defines filters 0 to 4. The tooWide picture has only 9000 pixels
    // and must still be refused for its size.
    const BrokenCase cases[] = {
        {"empty", {}, PngError::Empty},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, PngError::NotPng},
        {"shortSignature", {0x89, 'P', 'N', 'G'}, PngError::NotPng},
        {"signatureOnly", test_png::Signature(), PngError::Corrupt},
        {"ihdrCut", Concat({test_png::Signature(), {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0}}), PngError::Corrupt},
        {"ihdrBadCrc", HandMadeRgbPixel(badCrcIhdr, onePixel), PngError::Corrupt},
        {"zeroWidth", HandMadeRgbPixel(test_png::Ihdr(0, 1, 8, 2), onePixel), PngError::Corrupt},
        {"rgbWithFourBits", HandMadeRgbPixel(test_png::Ihdr(1, 1, 4, 2), onePixel), PngError::Corrupt},
        {"unknownColourType", HandMadeRgbPixel(test_png::Ihdr(1, 1, 8, 5), onePixel), PngError::Corrupt},
        // A header may claim a size the data never backs; it must not be allocated.
        {"claimsHugeSize", HandMadeRgbPixel(test_png::Ihdr(8000, 8000, 8, 2), onePixel), PngError::TooLarge},
        {"tooWide", HandMadeRgbPixel(test_png::Ihdr(9000, 1, 8, 2), onePixel), PngError::TooLarge},
        {"tooFewScanlines", HandMadeRgbPixel(test_png::Ihdr(1, 4, 8, 2), onePixel), PngError::Corrupt},
        {"badFilterByte", HandMadeRgbPixel(goodIhdr, {9, 1, 2, 3}), PngError::Corrupt},
        {"garbageIdat",
         Concat({test_png::Signature(), goodIhdr, test_png::Chunk("IDAT", {0xDE, 0xAD, 0xBE, 0xEF, 0x00}),
                 test_png::Chunk("IEND", {})}),
         PngError::Corrupt},
        {"noIdat", Concat({test_png::Signature(), goodIhdr, test_png::Chunk("IEND", {})}), PngError::Corrupt},
        {"paletteWithoutPlte", HandMadeRgbPixel(test_png::Ihdr(1, 1, 8, 3), {0, 0}), PngError::Corrupt},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPng png;
        // Without a value set beforehand, a decoder that left the result untouched would pass the
        // check for 0.
        png.width = 5;  // must be cleared on failure
        EXPECT_EQ(DecodePng(c.bytes.data(), c.bytes.size(), &png), c.expected);
        EXPECT_EQ(png.width, 0);
        EXPECT_TRUE(png.pixels.empty());
    }
    // The hand-made stream is sound: the failures above come from what each case broke.
    const std::vector<std::uint8_t> sound = HandMadeRgbPixel(goodIhdr, onePixel);
    DecodedPng png;
    ASSERT_EQ(DecodePng(sound.data(), sound.size(), &png), PngError::None);
    // Filter 0 leaves the row as it is, so the bytes 1, 2, 3 become the colour, and RGB without
    // alpha gets 0xFF on top.
    EXPECT_EQ(png.pixels, std::vector<std::uint32_t>{0xFF010203});
}

// Every prefix of a real picture that stops before its image data ends must fail;
// none may read past the bytes it was given (the sanitizer run checks that).
TEST(PngDecoder, EveryTruncationFailsCleanly)
{
    PngSpec spec{.width = 8, .height = 8, .colorType = PNG_COLOR_TYPE_RGBA};
    // 37 is odd, so the 256 products, cut to a byte, take each value from 0 to 255 once. That
    // gives the image data some variety to be cut through.
    for (int i = 0; i < 8 * 8 * 4; ++i)
        spec.rows.push_back(std::uint8_t(i * 37));
    const std::vector<std::uint8_t> bytes = test_png::Encode(spec);
    // The closing IEND chunk has no data: four bytes of length, four of type and four of checksum.
    const std::size_t iendSize = 12;
    // The longest prefix lacks the last byte before IEND. Longer ones are left out, because by
    // then the image data is complete and the test makes no claim about them.
    for (std::size_t length = 0; length < bytes.size() - iendSize; ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly this length, so a read past its end leaves the buffer. Passing `bytes`
        // with a shorter length would hide such a read, as the following bytes would still be
        // there.
        std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        DecodedPng png;
        // Only some error is asked for, because its kind depends on the cut: no bytes give Empty,
        // part of the signature NotPng, and the signature alone Corrupt.
        EXPECT_NE(DecodePng(prefix.data(), prefix.size(), &png), PngError::None);
        EXPECT_TRUE(png.pixels.empty());
    }
}
