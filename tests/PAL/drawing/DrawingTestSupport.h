// A small white screen with one plain window over all of it as the draw window, a fresh
// draw state for every test, and helpers to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PAL/drawing/DrawState.h"
#include "PAL/system/PalRect.h"

namespace drawing_test {

constexpr int kWidth = 32;
constexpr int kHeight = 112;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::uint32_t Pixel(int x, int y);
    static void SetPixel(int x, int y, std::uint32_t rgb);
    static void FillScreen(std::uint32_t rgb);
    // Rows [top, top + rows) of the screen as text: '#' where the pixel has `ink`.
    static std::string Rows(int top, int rows, std::uint32_t ink = kBlack);
    // The pixels with `ink`, as their bounding box (empty when none has it).
    static PalRect InkBox(std::uint32_t ink = kBlack);
    static int InkCount(std::uint32_t ink = kBlack);

    HWND window;
};

// An offscreen bitmap of the given size with every pixel `rgb`, in a window handle.
HWND MakeFilledBitmap(int width, int height, std::uint32_t rgb);

}  // namespace drawing_test
