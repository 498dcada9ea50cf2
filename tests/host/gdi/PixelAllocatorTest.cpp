// Pixel buffers of every size keep their pixels through growth, copies and release, whether
// they come from the heap or from whole huge pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "host/gdi/Surface.h"

namespace {

TEST(PixelAllocatorTest, BuffersOfEverySizeKeepTheirPixels)
{
    // A handheld screen, just under and over a huge page's fit, a desktop screen, two pages.
    const std::size_t kPixels[] = {76800, 460000, 480000, 524288, 540000, 1048576};
    for (std::size_t count : kPixels) {
        host::gdi::PixelVector pixels(count, 0xABCDEF);
        pixels.front() = 1;
        pixels.back() = 2;
        host::gdi::PixelVector copy = pixels;
        pixels.resize(count * 2, 0x123456);  // a new buffer, and the old one given back
        EXPECT_EQ(pixels[count - 1], 2u) << count;
        EXPECT_EQ(pixels[count], 0x123456u) << count;
        EXPECT_EQ(pixels.back(), 0x123456u) << count;
        ASSERT_EQ(copy.size(), count);
        EXPECT_EQ(copy.front(), 1u) << count;
        EXPECT_EQ(copy[count / 2], 0xABCDEFu) << count;
        EXPECT_EQ(copy.back(), 2u) << count;
    }
}

// A buffer is not zeroed when it is made: the surface's own fill must reach every pixel,
// whether the memory comes fresh or back from a buffer just given up.
TEST(PixelAllocatorTest, EverySurfacePixelHasTheFillWhateverTheMemoryHeldBefore)
{
    for (auto [width, height] : {std::pair{240, 320}, std::pair{800, 600}}) {
        {
            host::gdi::Surface scribbled(width, height, 0);
            for (std::uint32_t& pixel : scribbled.pixels)
                pixel = 0xA5A5A5;
        }
        auto allAre = [](const host::gdi::Surface& surface, std::uint32_t pixel) {
            return std::all_of(surface.pixels.begin(), surface.pixels.end(), [&](std::uint32_t p) { return p == pixel; });
        };
        EXPECT_TRUE(allAre(host::gdi::Surface(width, height, 0xFFFFFF), 0xFFFFFF)) << width << " x " << height;
        EXPECT_TRUE(allAre(host::gdi::Surface(width, height), 0)) << width << " x " << height;
    }
}

TEST(PixelAllocatorTest, ADesktopScreenCanBeMadeAgainAndAgain)
{
    for (int round = 0; round < 3; ++round) {
        host::gdi::ResizeScreen(800, 600);
        host::gdi::Surface& screen = host::gdi::Screen();
        ASSERT_EQ(screen.pixels.size(), 800u * 600u);
        EXPECT_EQ(screen.At(0, 0), 0xFFFFFFu);
        EXPECT_EQ(screen.At(799, 599), 0xFFFFFFu);
        screen.At(799, 599) = 0;
    }
    host::gdi::ResizeScreen(240, 320);
    EXPECT_EQ(host::gdi::Screen().At(239, 319), 0xFFFFFFu);
}

}  // namespace
