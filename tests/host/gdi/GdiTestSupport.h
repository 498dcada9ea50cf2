// A small screen for pixel-exact drawing tests, and helpers to read it back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"
#include "host/gdi/WindowDC.h"

namespace gdi_test {

constexpr int kSize = 16;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Gives each test a white 16 x 16 screen and a context over all of it.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::gdi::ResizeScreen(kSize, kSize);
        dc = host::gdi::CreateScreenDC(POINT{0, 0}, host::gdi::Region(RECT{0, 0, kSize, kSize}));
    }
    void TearDown() override
    {
        host::gdi::DestroyScreenDC(dc);
        host::gdi::ResizeScreen(240, 320);
    }

    static std::uint32_t Pixel(int x, int y) { return host::gdi::Screen().At(x, y); }
    // The rows of the screen as text, '#' where the pixel has `ink`, '.' elsewhere.
    static std::string Picture(std::uint32_t ink = kBlack, int rows = kSize, int columns = kSize);

    HDC dc;
};

}  // namespace gdi_test
