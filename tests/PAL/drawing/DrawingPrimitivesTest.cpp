// Pixel-exact lines, frames and rectangles, pattern fills, clipping, bitmaps, text
// conversion and measuring, and the display extent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawingTestSupport.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "host/gdi/Surface.h"
#include "host/res/ResourceTesting.h"
#include "host/shell/Shell.h"
#include "host/win/WinConstants.h"

namespace drawing_test {
namespace {

using DrawingPrimitivesTest = DrawingTest;

// Draws single primitives and checks the exact pixels they leave, along with bitmap copies, text
// measuring and the usable screen size. Simple shapes are table-driven: a case draws on a white
// screen, and its ink is compared by pixel count and bounding box, which together catch both
// missing and stray pixels. The other tests call the primitives directly and read single pixels,
// rows or counts, often setting colours, pattern or clip first, since these carry over from call
// to call.
struct ShapeCase {
    const char* name;
    void (*draw)();
    PalRect inked;  // the bounding box of the black pixels (empty: none)
    int count;      // how many pixels are black
};

// A line includes both end points, and a rectangle covers one column and one row more than its
// size: 4 by 3 inks 5 * 4 = 20 pixels. The frame runs just outside that area, 6 by 5 with an open
// inside, so 2 * 6 + 2 * 3 = 18. A fill line leaves out its end point, so 2 to 10 gives 8 pixels,
// and a vertical one draws nothing.
const ShapeCase kShapes[] = {
    {"point line", [] { WinDrawLine(5, 7, 5, 7); }, {5, 7, 1, 1}, 1},
    {"reversed line", [] { WinDrawLine(10, 3, 2, 3); }, {2, 3, 9, 1}, 9},
    {"vertical line", [] { WinDrawLine(4, 9, 4, 2); }, {4, 2, 1, 8}, 8},
    {"rectangle", [] { const PalRect r{10, 10, 4, 3}; WinDrawRectangle(&r, 0); }, {10, 10, 5, 4}, 20},
    {"one column", [] { const PalRect r{10, 10, 1, 3}; WinDrawRectangle(&r, 0); }, {10, 10, 1, 4}, 4},
    {"one row", [] { const PalRect r{10, 10, 3, 1}; WinDrawRectangle(&r, 0); }, {10, 10, 4, 1}, 4},
    {"no width", [] { const PalRect r{10, 10, 0, 3}; WinDrawRectangle(&r, 0); }, {}, 0},
    {"frame", [] { const PalRect r{10, 10, 4, 3}; WinDrawRectangleFrame(1, &r); }, {9, 9, 6, 5}, 18},
    {"solid fill line", [] { WinSetPattern(std::vector<u8>(8, 0xFF).data()); WinFillLine(2, 3, 10, 3); },
     {2, 3, 8, 1}, 8},
    {"vertical fill line", [] { WinSetPattern(std::vector<u8>(8, 0xFF).data()); WinFillLine(4, 1, 4, 9); }, {}, 0},
};

TEST_F(DrawingPrimitivesTest, ShapesCoverExactlyTheirPixels)
{
    for (const ShapeCase& shape : kShapes) {
        FillScreen(kWhite);
        shape.draw();
        const PalRect box = InkBox();
        EXPECT_EQ(InkCount(), shape.count) << shape.name;
        EXPECT_EQ(box.x, shape.inked.x) << shape.name;
        EXPECT_EQ(box.y, shape.inked.y) << shape.name;
        EXPECT_EQ(box.width, shape.inked.width) << shape.name;
        EXPECT_EQ(box.height, shape.inked.height) << shape.name;
    }
}

TEST_F(DrawingPrimitivesTest, FrameLeavesTheInsideAlone)
{
    FillScreen(kRed);
    const PalRect r{10, 10, 4, 3};
    WinDrawRectangleFrame(0, &r);
    // Row 9 is the solid top edge over columns 9 to 14; row 10 has only the two side pixels, with
    // the red inside intact.
    EXPECT_EQ(Rows(9, 5).substr(9, 6) + Rows(10, 1).substr(9, 6), "######" "#....#");
    EXPECT_EQ(InkCount(kRed), kWidth * kHeight - 18);
}

TEST_F(DrawingPrimitivesTest, EraseFrameOfOneColumnErasesTheLine)
{
    FillScreen(kBlack);
    // A rectangle one column wide is erased as a line and not framed: x 10, y 10 to 15, six
    // pixels. With no width at all nothing is erased, so the count below stays at 6.
    const PalRect column{10, 10, 1, 5};
    WinEraseRectangleFrame(0, &column);
    EXPECT_EQ(InkCount(kWhite), 6);
    const PalRect box = InkBox(kWhite);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 10);
    EXPECT_EQ(box.height, 6);

    const PalRect empty{3, 3, 0, 5};
    WinEraseRectangleFrame(0, &empty);
    EXPECT_EQ(InkCount(kWhite), 6);
}

TEST_F(DrawingPrimitivesTest, EraseLineLeavesNoForePixelAndInvertTwiceRestores)
{
    WinDrawLine(3, 2, 12, 8);
    // The sloping line must be erased along exactly the pixels it was drawn on, or black ones
    // would be left.
    WinEraseLine(3, 2, 12, 8);
    EXPECT_EQ(InkCount(), 0);

    // Red on the even columns gives the inversion two colours to work on: x 1 is white and x 20 is
    // red.
    for (int x = 0; x < kWidth; x += 2)
        SetPixel(x, 5, kRed);
    const std::string before = Rows(0, kHeight, kRed);
    WinInvertLine(1, 5, 20, 5);
    EXPECT_EQ(Pixel(1, 5), kBlack);  // white inverted
    EXPECT_EQ(Pixel(20, 5), 0x00FFFF);  // red inverted, the end point included
    // Inverting with the ends swapped must hit the same pixels, or the first inversion would not
    // be undone in full.
    WinInvertLine(20, 5, 1, 5);
    EXPECT_EQ(Rows(0, kHeight, kRed), before);
    EXPECT_EQ(InkCount(kWhite), kWidth * kHeight - kWidth / 2);

    WinInvertPixel(0, 0);
    EXPECT_EQ(Pixel(0, 0), kBlack);
    const PalRect r{2, 7, 3, 3};
    WinInvertRectangle(&r, 0);
    // One inverted pixel plus a 3 by 3 rectangle that covers 4 * 4 = 16.
    EXPECT_EQ(InkCount(), 1 + 16);
}

TEST_F(DrawingPrimitivesTest, PatternFillsInForeAndBackColours)
{
    // 0xAA is 10101010 in binary: a set bit gives the fore colour and a clear bit the back colour,
    // starting from bit 7.
    const u8 dotted[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    WinSetPattern(dotted);
    WinSetForeColor(kRed);
    WinSetBackColor(0x0000FF);
    WinFillLine(3, 2, 11, 2);
    std::string row;
    for (int x = 2; x <= 12; ++x)
        row += Pixel(x, 2) == kRed ? 'r' : Pixel(x, 2) == 0x0000FF ? 'b' : '.';
    // The brush origin is the line's start: its first pixel takes bit 7.
    EXPECT_EQ(row, ".rbrbrbrb..");

    // Refilled at each call from the current colours.
    WinSetForeColor(kBlack);
    // Covers x 3 and 4, one fore and one back pixel. The pattern and the blue back colour are
    // still those set above.
    WinFillLine(3, 4, 5, 4);
    EXPECT_EQ(Pixel(3, 4), kBlack);
    EXPECT_EQ(Pixel(4, 4), 0x0000FFu);
}

TEST_F(DrawingPrimitivesTest, PatternFillDrawsNothingWithoutAPatternBitmap)
{
    // Supplies bytes that are no image under the pattern bitmap's ID. The same pattern and line
    // ink 8 pixels in kShapes, so an empty screen here comes from the bitmap that failed to load.
    host::res::ExtraResources broken;
    broken.Add(RT_BITMAP(), MAKEINTRESOURCEW(kPatternBitmapID), {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    WinSetPattern(std::vector<u8>(8, 0xFF).data());
    WinFillLine(2, 3, 10, 3);
    EXPECT_EQ(InkCount(), 0);
}

TEST_F(DrawingPrimitivesTest, ClipEndsWithTheDeviceContext)
{
    // The clip spans x 4 to 6, which leaves 3 of the line's 21 pixels.
    const PalRect clip{4, 4, 3, 3};
    WinSetClip(&clip);
    PalRect read;
    WinGetClip(&read);
    EXPECT_EQ(read.x, 4);
    EXPECT_EQ(read.width, 3);
    WinDrawLine(0, 5, 20, 5);
    EXPECT_EQ(InkCount(), 3);

    // The clip belongs to the device context and goes with it. The next line is drawn in full, 0
    // to 20, and the clip reads as the whole window again.
    WinReleaseDrawDC();
    WinDrawLine(0, 6, 20, 6);
    EXPECT_EQ(InkCount(), 3 + 21);
    WinGetClip(&read);
    EXPECT_EQ(read.width, kWidth);
    EXPECT_EQ(read.height, kHeight);
}

TEST_F(DrawingPrimitivesTest, BitmapsOpaqueAndTransparent)
{
    HWND red = MakeFilledBitmap(3, 2, kRed);
    u16 width = 0, height = 0, rowBytes = 0;
    EXPECT_TRUE(WinGetBitmapInfo(AsBitmap(red), &width, &height, &rowBytes));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // Three pixels of four bytes each.
    EXPECT_EQ(rowBytes, 12);
    EXPECT_TRUE(WinGetBitmapInfo(AsBitmap(red), nullptr, nullptr, nullptr));
    EXPECT_FALSE(WinGetBitmapInfo(HBITMAP(), &width, nullptr, nullptr));

    WinDrawBitmap(AsBitmap(red), 5, 5);
    EXPECT_EQ(InkCount(kRed), 6);
    EXPECT_EQ(InkBox(kRed).x, 5);

    FillScreen(kWhite);
    // Red is the transparent colour and the whole bitmap is red, so nothing is drawn. With black
    // as the transparent colour all six pixels appear.
    WinDrawBitmapTransparent(AsBitmap(red), 5, 5, kRed);
    EXPECT_EQ(InkCount(kRed), 0);
    WinDrawBitmapTransparent(AsBitmap(red), 5, 5, kBlack);
    EXPECT_EQ(InkCount(kRed), 6);
    WinDeleteWindow(red);
}

TEST_F(DrawingPrimitivesTest, MapBytesWithTable)
{
    // An entry of 0 means the table has no mapping and the code page decides, so 'a' and 0xE9
    // convert as usual while 'b' becomes a beta.
    std::vector<u16> table(256, 0);
    table['b'] = 0x03B2;
    const char text[] = {'a', 'b', static_cast<char>(0xE9)};
    std::unique_ptr<char16_t[]> mapped(MapBytesWithTable(table.data(), text, 3));
    // Building the string without a length relies on the 0 that ends the result. The caller owns
    // the array and frees it with delete[], even for a zero or negative length, which gives an
    // empty string.
    EXPECT_EQ(std::u16string(mapped.get()), u"a\u03B2\u00E9");
    std::unique_ptr<char16_t[]> empty(MapBytesWithTable(table.data(), text, 0));
    EXPECT_EQ(empty[0], 0);
    std::unique_ptr<char16_t[]> negative(MapBytesWithTable(table.data(), text, -4));
    EXPECT_EQ(negative[0], 0);
    // The draw state's table is the polytonic one but for 0x82, which the code page takes.
    const char quote = static_cast<char>(0x82);
    std::unique_ptr<char16_t[]> narrow(MapNarrowText(&quote, 1));
    EXPECT_EQ(narrow[0], u'\u201A');
    EXPECT_EQ(NarrowTextTable()[0x82], 0);
}

TEST_F(DrawingPrimitivesTest, TextConvertsExactlyItsLength)
{
    // A piece of a larger buffer, with no 0 after it: the heap block ends at the piece.
    std::unique_ptr<char[]> piece(new char[3]{'W', 'i', 'W'});
    const i16 three = FntCharsWidth(piece.get(), 3);
    EXPECT_EQ(three, FntCharsWidth("WiW", 3));
    EXPECT_EQ(FntCharsWidth(piece.get(), 2), FntCharsWidth("Wi", 2));
    EXPECT_GT(three, FntCharsWidth(piece.get(), 2));
    // A 0 inside the length is a character like any other: nothing is read past len.
    std::unique_ptr<char[]> withZero(new char[3]{'W', 0, 'W'});
    EXPECT_GT(FntCharsWidth(withZero.get(), 3), FntCharsWidth("W", 1));
    WinDrawChars(piece.get(), 3, 1, 1);
    EXPECT_GT(InkCount(), 0);
    EXPECT_EQ(FntCharsWidth(piece.get(), 0), 0);
}

TEST_F(DrawingPrimitivesTest, CharWidthMeasuresWhatDrawCharsDraws)
{
    // These bytes are negative where char is signed, so they also check that the width lookup
    // treats them as 0x80 to 0xFF.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char ch = static_cast<char>(byte);
        ASSERT_EQ(FntCharWidth(ch), FntCharsWidth(&ch, 1)) << byte;
        FillScreen(kWhite);
        WinDrawChars(&ch, 1, 0, 0);
        // Nothing is inked right of the measured cell.
        const PalRect inked = InkBox();
        // Blank characters leave an empty box and have no right edge to check. For the others, ink
        // may reach one pixel past the measured width.
        if (inked.width) {
            ASSERT_LE(inked.x + inked.width, FntCharWidth(ch) + 1) << byte;
        }
    }
}

TEST_F(DrawingPrimitivesTest, TextCellsTakeTheBackColourAndMetricsComeFromTheFont)
{
    // Taken before a text call has selected a font, as the reference for the last check.
    HGDIOBJ contextFont = GetCurrentObject(TheDrawState().AcquireDC(), OBJ_FONT);
    WinSetBackColor(kRed);
    WinSetTextColor(kBlack);
    WinDrawChars("H", 1, 2, 2);
    // The top left corner of the cell is not part of the letter, so it shows the background that
    // the text call painted.
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_GT(InkCount(kBlack), 0);
    EXPECT_GT(InkCount(kRed), 0);

    const i16 normal = FntLineHeight();
    EXPECT_GT(normal, 0);
    EXPECT_GT(FntBaseLine(), 0);
    EXPECT_LE(FntBaseLine(), normal);
    FntSetFont(2);  // 18 pixels high against 16
    EXPECT_GT(FntLineHeight(), normal);
    // An id the table lacks measures in the font the context already has.
    FntSetFont(200);
    EXPECT_GT(FntCharsWidth("abc", 3), 0);
    EXPECT_EQ(GetCurrentObject(TheDrawState().DC(), OBJ_FONT), contextFont);
}

TEST_F(DrawingPrimitivesTest, DisplayExtentLeavesTheBandAndAShownPanel)
{
    // The reported height is 26 less than the screen's: 320 - 294.
    host::gdi::ResizeScreen(240, 320);
    i16 width = 0, height = 0;
    EXPECT_TRUE(WinGetDisplayExtent(&width, &height));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 294);
    // The panel's top edge at 214 now limits the height. Either output may be null when the caller
    // wants just the other.
    host::shell::SetInputPanelForTesting(true, RECT{0, 214, 240, 294});
    EXPECT_TRUE(WinGetDisplayExtent(nullptr, &height));
    EXPECT_EQ(height, 214);
    // Hides the panel again, since its state lives outside the test.
    host::shell::SetInputPanelForTesting(false);
    EXPECT_TRUE(WinGetDisplayExtent(&width, nullptr));
}

}  // namespace
}  // namespace drawing_test
