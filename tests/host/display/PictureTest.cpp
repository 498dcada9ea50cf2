/*
 * Tests pictures from decoding to drawing: what a Picture holds after a good and a failed decode,
 * how ids lead to pictures, and which screen pixels a draw changes. The drawing tests share the
 * global screen, which their fixture sets to a small size and one background colour before each
 * test. Each then decodes a PNG built in memory, draws it through a clipped screen DC and compares
 * single pixels. Counting pixels of one colour also catches those changed outside the expected
 * area.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

#include "PngFixtures.h"
#include "host/gdi/Region.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WindowDC.h"
#include "host/image/Picture.h"
#include "host/image/PictureTable.h"

using host::image::Picture;
using host::image::PngError;

namespace {

// The three channels differ, so a swapped channel shows up in a comparison.
constexpr std::uint32_t kBackground = 0x204060;

// A 2x2 RGBA picture: opaque red, transparent, half-covering white, opaque blue.
std::vector<std::uint8_t> MixedAlphaPng()
{
    // Rows run from the top, so red and the transparent pixel form the upper row. The transparent
    // one carries the colour 9, 9, 9, which would show on the screen if its alpha were ignored.
    return test_png::Encode({.width = 2,
                             .height = 2,
                             .colorType = PNG_COLOR_TYPE_RGBA,
                             .rows = {255, 0, 0, 255, 9, 9, 9, 0, 255, 255, 255, 128, 0, 0, 255, 255}});
}

class PictureDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        host::gdi::ResizeScreen(8, 6);
        for (std::uint32_t& pixel : host::gdi::Screen().pixels)
            pixel = kBackground;
    }
    // Draws into a screen DC that may only touch `visible`.
    bool DrawAt(const Picture& picture, int x, int y, RECT visible = RECT{0, 0, 8, 6})
    {
        // The DC starts at the screen's corner, so x and y are screen coordinates, and the region
        // limits what may be written.
        const HDC hdc = host::gdi::CreateScreenDC(POINT{0, 0}, host::gdi::Region(visible));
        const bool drawn = picture.Draw(hdc, x, y);
        host::gdi::DestroyScreenDC(hdc);
        return drawn;
    }
    static std::uint32_t At(int x, int y) { return host::gdi::Screen().At(x, y); }
    static int PixelsOf(std::uint32_t colour)
    {
        const auto& pixels = host::gdi::Screen().pixels;
        return int(std::count(pixels.begin(), pixels.end(), colour));
    }
};

// The expected blend of white at alpha 128, worked out channel by channel; adding 127 before the
// division rounds to the nearest value. For blue, 0x60 is 96 and (32640 + 12192 + 127) / 255 gives
// 176, or 0xB0. Green gives 0xA0 and red 0x90, so the result is 0x90A0B0.
std::uint32_t HalfWhiteOverBackground()
{
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t d = (kBackground >> shift) & 0xFF;
        result |= ((255 * 128 + d * 127 + 127) / 255) << shift;
    }
    return result;
}

}  // namespace

TEST(Picture, DecodeFailureLeavesNoPixelData)
{
    Picture picture;
    EXPECT_FALSE(picture.HasPixels());
    const std::vector<std::uint8_t> good = MixedAlphaPng();
    ASSERT_EQ(picture.Decode(good.data(), good.size()), PngError::None);
    EXPECT_TRUE(picture.HasPixels());
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 2);
    // Index 2 is the first pixel of the second row at width 2: white with its alpha 128 as 0x80 in
    // the top byte, not yet blended.
    EXPECT_EQ(picture.Pixels()[2], 0x80FFFFFFu);

    // A new decode replaces the old picture, also when it fails halfway.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    // The first half still has a whole signature, so the error is Corrupt and not NotPng.
    EXPECT_EQ(picture.Decode(cut.data(), cut.size()), PngError::Corrupt);
    EXPECT_FALSE(picture.HasPixels());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
}

TEST(PictureTable, IdsFindTheirPictureUntilDestroyed)
{
    const host::image::PictureId first = host::image::CreatePicture();
    const host::image::PictureId second = host::image::CreatePicture();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(first == second);
    Picture* picture = host::image::FindPicture(first);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->HasPixels());
    EXPECT_NE(host::image::FindPicture(second), picture);

    host::image::DestroyPicture(first);
    EXPECT_EQ(host::image::FindPicture(first), nullptr);
    EXPECT_NE(host::image::FindPicture(second), nullptr);
    host::image::DestroyPicture(first);  // twice, and null: harmless
    host::image::DestroyPicture(nullptr);
    EXPECT_EQ(host::image::FindPicture(nullptr), nullptr);
    // A later picture never takes a destroyed one's id.
    const host::image::PictureId third = host::image::CreatePicture();
    EXPECT_FALSE(third == first);
    // The table outlives the test, so the remaining pictures are given back.
    host::image::DestroyPicture(second);
    host::image::DestroyPicture(third);
}

TEST_F(PictureDrawTest, PixelsLandAtTheCornerBlendedByAlpha)
{
    Picture picture;
    const std::vector<std::uint8_t> bytes = MixedAlphaPng();
    ASSERT_EQ(picture.Decode(bytes.data(), bytes.size()), PngError::None);
    ASSERT_TRUE(DrawAt(picture, 3, 2));
    EXPECT_EQ(At(3, 2), 0xFF0000u);
    EXPECT_EQ(At(4, 2), kBackground);  // transparent: what was there
    EXPECT_EQ(At(3, 3), HalfWhiteOverBackground());
    EXPECT_EQ(At(4, 3), 0x0000FFu);
    // Three of the four pixels change the screen; the transparent one still counts as background.
    EXPECT_EQ(PixelsOf(kBackground), 8 * 6 - 3);
}

TEST_F(PictureDrawTest, OpaquePictureCopiesAndStaysInsideTheClip)
{
    test_png::PngSpec spec{.width = 4, .height = 4, .colorType = PNG_COLOR_TYPE_RGB};
    // Three bytes for each of the 16 pixels, all zero; the loop then sets the middle byte of each
    // triple.
    spec.rows.assign(4 * 4 * 3, 0);
    for (std::size_t i = 0; i < spec.rows.size(); i += 3)
        spec.rows[i + 1] = 200;  // green everywhere
    const std::vector<std::uint8_t> bytes = test_png::Encode(spec);
    Picture picture;
    ASSERT_EQ(picture.Decode(bytes.data(), bytes.size()), PngError::None);

    // Half off the top-left of the screen, and clipped to a 2x2 corner of what remains.
    DrawAt(picture, -2, -1, RECT{0, 0, 1, 2});
    EXPECT_EQ(At(0, 0), 0x00C800u);
    EXPECT_EQ(At(0, 1), 0x00C800u);
    // Placed at (-2, -1), the picture covers columns 0 to 1 and rows 0 to 2 of the screen. The
    // clip leaves column 0 and rows 0 to 1, hence two pixels.
    EXPECT_EQ(PixelsOf(0x00C800), 2);

    DrawAt(picture, 6, 4);  // runs off the bottom-right corner
    EXPECT_EQ(At(7, 5), 0x00C800u);
    EXPECT_EQ(At(5, 5), kBackground);
    // At (6, 4) only columns 6 to 7 and rows 4 to 5 are on the screen. These four pixels add to
    // the two from the first draw.
    EXPECT_EQ(PixelsOf(0x00C800), 2 + 4);
}

TEST_F(PictureDrawTest, PictureWithoutPixelDataDrawsNothing)
{
    Picture empty;
    EXPECT_FALSE(DrawAt(empty, 0, 0));
    Picture broken;
    // Starts like a PNG but stops inside the eight-byte signature.
    const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
    EXPECT_NE(broken.Decode(junk, sizeof junk), PngError::None);
    EXPECT_FALSE(DrawAt(broken, 1, 1));
    // The whole screen is counted, so a draw that reports failure must not have written anything
    // either.
    EXPECT_EQ(PixelsOf(kBackground), 8 * 6);
}
