/*
 * Checks how pixels travel between the screen, memory contexts and the raw bits of a bitmap. The
 * tests set known pixels, copy them with BitBlt, StretchBlt or TransparentImage, and read them
 * back in one of two forms: GetPixel answers a COLORREF with red in the low byte, while the
 * fixture's Pixel answers 0xRRGGBB. The same red is therefore RGB(255, 0, 0) in one check and
 * 0xFF0000 in another. Bitmaps used as a source or target are handed to MemoryDc, which keeps them
 * selected for a scope and then frees them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GdiTestSupport.h"

using gdi_test::kBlack;
using gdi_test::kWhite;
using gdi_test::ScreenTest;

namespace {

// The sign of the height passes through untouched: positive asks for bottom-up rows, negative for
// top-down ones. Fields not set here stay zero, which includes the image size, and that is allowed
// for BI_RGB.
BITMAPINFO DibInfo(int width, int height, int bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A memory context holding a new bitmap, released at the end of the scope.
class MemoryDc {
public:
    // Takes over the bitmap, so the caller must not delete it as well. The reference context is
    // needed only while the new one is made.
    MemoryDc(HDC reference, HBITMAP bitmap) : m_dc(CreateCompatibleDC(reference)), m_bitmap(bitmap)
    {
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~MemoryDc()
    {
        // The bitmap is put out of the context before it is deleted, because an object should not
        // be deleted while it is still selected.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
};

}  // namespace

TEST_F(ScreenTest, BlitsCarryPixelsBetweenScreenAndMemory)
{
    SetPixel(dc, 2, 3, RGB(255, 0, 0));
    SetPixel(dc, 3, 3, RGB(0, 0, 255));
    MemoryDc memory(dc, CreateCompatibleBitmap(dc, 4, 4));
    EXPECT_EQ(GetPixel(memory.dc(), 0, 0), RGB(0, 0, 0)) << "a new bitmap is black";
    // The source starts at (2, 2), so screen pixel (2, 3) lands at (0, 1) in memory and (3, 3)
    // lands at (1, 1).
    ASSERT_TRUE(BitBlt(memory.dc(), 0, 0, 4, 4, dc, 2, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(memory.dc(), 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory.dc(), 1, 1), RGB(0, 0, 255));
    // The bitmap has columns 0 to 3, so column 4 is the first one outside; 0xFFFFFFFF is
    // CLR_INVALID.
    EXPECT_EQ(GetPixel(memory.dc(), 4, 0), 0xFFFFFFFFu) << "outside the bitmap";
    ASSERT_TRUE(BitBlt(dc, 10, 10, 4, 4, memory.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(Pixel(10, 11), 0xFF0000u);
    EXPECT_EQ(Pixel(11, 11), 0x0000FFu);
    EXPECT_EQ(Pixel(13, 13), kWhite);
}

TEST_F(ScreenTest, ACopyLeavesOutWhatTheSourceLacks)
{
    MemoryDc memory(dc, CreateCompatibleBitmap(dc, 4, 4));
    SetPixel(memory.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(memory.dc(), 3, 3, RGB(0, 0, 255));
    // From two pixels before the bitmap's corner to two past its far side.
    ASSERT_TRUE(BitBlt(dc, 4, 4, 8, 8, memory.dc(), -2, -2, SRCCOPY));
    // Screen (4, 4) matches source (-2, -2), so bitmap pixel (x, y) lands at (x + 6, y + 6): the
    // red corner (0, 0) at (6, 6) and the blue corner (3, 3) at (9, 9).
    EXPECT_EQ(Pixel(4, 4), kWhite) << "before the bitmap";
    EXPECT_EQ(Pixel(5, 6), kWhite);
    EXPECT_EQ(Pixel(6, 6), 0xFF0000u);
    // Inside the bitmap the untouched pixels are copied too, and a new bitmap is black.
    EXPECT_EQ(Pixel(7, 6), kBlack);
    EXPECT_EQ(Pixel(9, 9), 0x0000FFu);
    EXPECT_EQ(Pixel(10, 9), kWhite) << "past the bitmap";
    EXPECT_EQ(Pixel(9, 10), kWhite);
}

TEST_F(ScreenTest, ABlitWithinOneSurfaceReadsTheOldPixels)
{
    for (int x = 0; x < 4; ++x)
        SetPixel(dc, x, 0, RGB(x * 10, 0, 0));
    // Source columns 0 to 3 and target columns 1 to 4 overlap. Copying left to right in place
    // would read pixels already overwritten and spread column 0 over the whole run.
    ASSERT_TRUE(BitBlt(dc, 1, 0, 4, 1, dc, 0, 0, SRCCOPY));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetPixel(dc, x + 1, 0), RGB(x * 10, 0, 0)) << x;
}

TEST_F(ScreenTest, RasterOperationsCombineSourceAndDestination)
{
    struct Op {
        DWORD rop;
        COLORREF expected;
    };
    const COLORREF source = RGB(0xF0, 0x0F, 0xAA);
    const COLORREF dest = RGB(0xFF, 0x00, 0x0F);
    // The expected values follow channel by channel. For SRCINVERT: 0xF0 ^ 0xFF = 0x0F, 0x0F ^
    // 0x00 = 0x0F and 0xAA ^ 0x0F = 0xA5.
    const Op ops[] = {
        {SRCCOPY, source},
        {SRCINVERT, RGB(0x0F, 0x0F, 0xA5)},
        {SRCAND, RGB(0xF0, 0x00, 0x0A)},
        {SRCPAINT, RGB(0xFF, 0x0F, 0xAF)},
        {DSTINVERT, RGB(0x00, 0xFF, 0xF0)},
        {PATCOPY, RGB(0x80, 0x80, 0x80)},
        {BLACKNESS, RGB(0, 0, 0)},
        {WHITENESS, RGB(255, 255, 255)},
    };
    MemoryDc memory(dc, CreateCompatibleBitmap(dc, 1, 1));
    SetPixel(memory.dc(), 0, 0, source);
    // Only PATCOPY in the table reads the brush; its expected 0x80 grey comes from here.
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    for (const Op& op : ops) {
        // Each operation overwrites the pixel, so the destination has to be set again before the
        // next one.
        SetPixel(dc, 0, 0, dest);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 1, 1, memory.dc(), 0, 0, op.rop)) << std::hex << op.rop;
        EXPECT_EQ(GetPixel(dc, 0, 0), op.expected) << std::hex << op.rop;
    }
}

TEST_F(ScreenTest, DibSectionBitsAreWhatTheContextDraws)
{
    BITMAPINFO info = DibInfo(3, 2, 24);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    ASSERT_TRUE(dib);
    ASSERT_NE(bits, nullptr);
    BITMAP described;
    ASSERT_EQ(GetObjectW(dib, sizeof described, &described), int(sizeof described));
    EXPECT_EQ(described.bmWidth, 3);
    EXPECT_EQ(described.bmHeight, 2);
    EXPECT_EQ(described.bmWidthBytes, 12) << "rows of 9 bytes padded to 32 bits";
    EXPECT_EQ(described.bmBitsPixel, 24);
    EXPECT_EQ(described.bmBits, bits);
    MemoryDc memory(dc, dib);
    // The top row (y = 0) is the last row in memory, stored blue, green, red.
    SetPixel(memory.dc(), 1, 0, RGB(0x11, 0x22, 0x33));
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    // 12 skips the bottom row with its padding, and 3 more skips the first pixel of the top row.
    EXPECT_EQ(bytes[12 + 3], 0x33);
    EXPECT_EQ(bytes[12 + 4], 0x22);
    EXPECT_EQ(bytes[12 + 5], 0x11);
    // Bytes written through the pointer are what the context reads and blits.
    auto* writable = static_cast<std::uint8_t*>(bits);
    writable[0] = 0xFF;  // bottom row, first pixel: blue
    EXPECT_EQ(GetPixel(memory.dc(), 0, 1), RGB(0, 0, 0xFF));
    BitBlt(dc, 0, 0, 3, 2, memory.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(Pixel(0, 1), 0x0000FFu);
    // This pixel was set through the context earlier, so the blit carries changes made by either
    // route.
    EXPECT_EQ(Pixel(1, 0), 0x112233u);
}

TEST_F(ScreenTest, TopDownThirtyTwoBitDibSections)
{
    // With a negative height the first row in memory is the top one, so no row has to be skipped
    // to reach y = 0.
    BITMAPINFO info = DibInfo(2, -2, 32);
    void* bits = nullptr;
    MemoryDc memory(dc, CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0));
    ASSERT_NE(bits, nullptr);
    // A 32-bit pixel is stored as 0x00RRGGBB, the reverse of the channel order in a COLORREF.
    static_cast<std::uint32_t*>(bits)[1] = 0x00ABCDEF;  // row 0, column 1
    EXPECT_EQ(GetPixel(memory.dc(), 1, 0), RGB(0xAB, 0xCD, 0xEF));
}

TEST(DibSections, MalformedHeadersAreRefused)
{
    struct Bad {
        const char* why;
        BITMAPINFO info;
    };
    // The extreme sizes guard the arithmetic: 32767 x 32767 x 4 bytes is 4,294,705,156, beyond a
    // signed 32-bit integer, and INT32_MIN has no positive counterpart to be negated into.
    Bad cases[] = {{"zero height", DibInfo(4, 0, 24)},     {"negative width", DibInfo(-4, 4, 24)},
                   {"8-bit palette", DibInfo(4, 4, 8)},    {"huge", DibInfo(32767, 32767, 32)},
                   {"lowest height", DibInfo(4, INT32_MIN, 24)}};
    for (Bad& c : cases) {
        // Starts as a non-null value, so the null seen afterwards can only have been written by
        // the refused call.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_FALSE(CreateDIBSection(HDC(), &c.info, DIB_RGB_COLORS, &bits, HANDLE(), 0)) << c.why;
        EXPECT_EQ(bits, nullptr) << c.why;
    }
    BITMAPINFO compressed = DibInfo(4, 4, 24);
    compressed.bmiHeader.biCompression = 1;
    EXPECT_FALSE(CreateDIBSection(HDC(), &compressed, DIB_RGB_COLORS, nullptr, HANDLE(), 0));
}

TEST_F(ScreenTest, StretchBltPicksTheNearestPixel)
{
    // A 2 x 2 checker with black at (0, 0) and (1, 1).
    const std::uint32_t bits[] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    MemoryDc memory(dc, CreateBitmap(2, 2, 1, 32, bits));
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 4, 4, memory.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(Picture(kBlack, 4, 4), "##..\n##..\n..##\n..##\n");
    // Two source rows shrink to one. The result "#." is source row 0; row 1 would give ".#".
    // Columns 2 and 3 are still white from the first stretch.
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 2, 1, memory.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(Picture(kBlack, 1, 4), "#...\n");
}

TEST_F(ScreenTest, TransparentImageLeavesOutTheKeyColour)
{
    const std::uint32_t bits[] = {0xFF00FF, 0x000000, 0x000000, 0xFF00FF};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, bits);
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    // The source may be the bitmap itself or a context holding it.
    ASSERT_TRUE(TransparentImage(dc, 0, 0, 2, 2, HANDLE(bitmap.id()), 0, 0, 2, 2, RGB(255, 0, 255)));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    // From here the bitmap belongs to the memory context's scope, which deletes it.
    MemoryDc memory(dc, bitmap);
    ASSERT_TRUE(TransparentImage(dc, 4, 4, 4, 4, HANDLE(memory.dc().id()), 0, 0, 2, 2, RGB(255, 0, 255)));
    // Each picture row is 8 characters and a newline, so 4 * 9 skips the four rows above the
    // target. Every source pixel covers 2 x 2, which puts black source pixel (1, 0) at columns 6
    // and 7 of rows 4 and 5.
    EXPECT_EQ(Picture(kBlack, 8, 8).substr(4 * 9), "......##\n......##\n....##..\n....##..\n");
    EXPECT_FALSE(TransparentImage(dc, 0, 0, 2, 2, HANDLE(), 0, 0, 2, 2, 0));
}

TEST_F(ScreenTest, AMonochromeSourceTakesTheDestinationColours)
{
    // The highest bit is the leftmost pixel: 0x40 is 0100 0000, so only pixel 1 is set. The second
    // byte pads the row to 16 bits, as CreateBitmap expects.
    const std::uint8_t bits[] = {0x40, 0x00};  // one row: pixel 1 white, others black
    MemoryDc memory(dc, CreateBitmap(3, 1, 1, 1, bits));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    BitBlt(dc, 0, 0, 3, 1, memory.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u) << "0 bits take the text colour";
    EXPECT_EQ(Pixel(1, 0), 0x0000FFu) << "1 bits the back colour";
}

TEST_F(ScreenTest, DrawingIntoADeletedMemoryContextFails)
{
    HDC memory = CreateCompatibleDC(dc);
    DeleteDC(memory);
    EXPECT_FALSE(BitBlt(memory, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    // The refusal leaves the context alive for the fixture, which destroys it in TearDown.
    EXPECT_FALSE(DeleteDC(dc)) << "a window's context is released by the window manager";
}
