// The screen: its size is known as soon as it is set, and its pixels are white wherever they
// are first looked at, whether something draws on them or reads them first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/gdi/WindowDC.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

std::size_t CountOf(std::uint32_t pixel)
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    return static_cast<std::size_t>(std::count(screen.pixels.begin(), screen.pixels.end(), pixel));
}

TEST(ScreenPixelsTest, ANewScreenIsWhiteWhetherItIsFirstDrawnOnOrRead)
{
    for (auto [width, height] : {std::pair{16, 16}, std::pair{800, 600}, std::pair{240, 320}}) {
        const std::size_t area = static_cast<std::size_t>(width) * height;
        host::gdi::ResizeScreen(width, height);
        EXPECT_EQ(host::gdi::ScreenSize().width, width);
        EXPECT_EQ(host::gdi::ScreenSize().height, height);

        // Drawn on first: the one pixel drawn is black, the rest white.
        HDC dc = host::gdi::CreateScreenDC(POINT{0, 0}, host::gdi::Region(RECT{0, 0, width, height}));
        const RECT corner{width - 1, height - 1, width, height};
        FillRect(dc, &corner, HBRUSH(GetStockObject(BLACK_BRUSH)));
        host::gdi::DestroyScreenDC(dc);
        ASSERT_EQ(host::gdi::Screen().pixels.size(), area) << width << " x " << height;
        EXPECT_EQ(host::gdi::Screen().At(width - 1, height - 1), 0u) << width << " x " << height;
        EXPECT_EQ(CountOf(kWhite), area - 1) << width << " x " << height;

        // Read first after a resize to the same size: white again, the drawing gone.
        host::gdi::ResizeScreen(width, height);
        EXPECT_EQ(host::gdi::ScreenSize().width, width);
        EXPECT_EQ(CountOf(kWhite), area) << width << " x " << height;
    }
}

}  // namespace
