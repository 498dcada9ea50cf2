/*
 * Checks the drawing calls pixel by pixel. The table pairs a short drawing function with the
 * picture it must leave in the top-left 8 x 6 pixels, and one test runs every row on a fresh white
 * screen inside SaveDC and RestoreDC, so a row may change pens, modes and origins without undoing
 * them. The other tests cover what a black and white picture cannot show: how pen colours mix with
 * the destination, the system colours of an edge, and the symmetry of an ellipse.
 */
#include <gtest/gtest.h>

#include <functional>

#include "GdiTestSupport.h"
#include "host/win/WinUser.h"

using gdi_test::kBlack;
using gdi_test::ScreenTest;

namespace {

HBRUSH Black() { return HBRUSH(GetStockObject(BLACK_BRUSH)); }

// LineTo draws from the current position up to, but not including, its end point, so a line from x
// = 1 to x = 5 sets four pixels.
void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    // Six rows of eight characters, each ended by a newline, in the form that Picture returns.
    const char* expected;  // the top-left 8 x 6 pixels, '#' black
};

// Each case draws in black (or inverts) on a white 16 x 16 screen.
const Case kCases[] = {
    {"FillRect leaves out right and bottom", [](HDC dc) { RECT r{1, 1, 4, 3}; FillRect(dc, &r, Black()); },
     "........\n.###....\n.###....\n........\n........\n........\n"},
    {"FrameRect draws one pixel inside", [](HDC dc) { RECT r{1, 1, 6, 5}; FrameRect(dc, &r, Black()); },
     "........\n.#####..\n.#...#..\n.#...#..\n.#####..\n........\n"},
    {"FillRect takes a system colour index + 1",
     [](HDC dc) { RECT r{0, 0, 2, 1}; FillRect(dc, &r, HBRUSH(COLOR_WINDOWTEXT + 1)); },
     "##......\n........\n........\n........\n........\n........\n"},
    {"a line leaves out its last point", [](HDC dc) { Line(dc, 1, 1, 5, 1); },
     "........\n.####...\n........\n........\n........\n........\n"},
    {"a line drawn backwards too", [](HDC dc) { Line(dc, 5, 2, 1, 2); },
     "........\n........\n..####..\n........\n........\n........\n"},
    {"a diagonal line", [](HDC dc) { Line(dc, 0, 0, 4, 4); },
     "#.......\n.#......\n..#.....\n...#....\n........\n........\n"},
    {"a shallow line steps once", [](HDC dc) { Line(dc, 0, 0, 6, 2); },
     "##......\n..###...\n.....#..\n........\n........\n........\n"},
    {"a zero-length line draws nothing", [](HDC dc) { Line(dc, 3, 3, 3, 3); },
     "........\n........\n........\n........\n........\n........\n"},
    {"a closed polyline sets every corner once",
     [](HDC dc) {
         // The first point is repeated at the end. Each segment leaves out its last point, which
         // the next one sets as its first, and the final segment stops just before the corner set
         // at the start.
         const POINT p[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}};
         Polyline(dc, p, 5);
     },
     "........\n.#####..\n.#...#..\n.#...#..\n.#####..\n........\n"},
    {"R2_NOT inverts each pixel of a line once",
     [](HDC dc) {
         RECT r{0, 0, 3, 3};
         FillRect(dc, &r, Black());
         SetROP2(dc, R2_NOT);
         // The line covers columns 0 to 5. The three pixels over the black square turn white and
         // the three beyond it turn black; a pixel drawn twice would return to its old colour.
         Line(dc, 0, 1, 6, 1);
     },
     "###.....\n...###..\n###.....\n........\n........\n........\n"},
    {"a null pen draws nothing",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         Line(dc, 0, 0, 5, 0);
     },
     "........\n........\n........\n........\n........\n........\n"},
    {"Rectangle frames with the pen and fills with the brush",
     [](HDC dc) {
         // Without a brush only the frame is drawn, and the inside stays as it was.
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 1, 1, 6, 5);
         SelectObject(dc, GetStockObject(WHITE_PEN));
         SelectObject(dc, Black());
         // At 3 x 2 pixels this rectangle is all frame, so the white pen covers it and none of the
         // black brush may show.
         Rectangle(dc, 2, 2, 5, 4);
     },
     "........\n.#####..\n.#...#..\n.#...#..\n.#####..\n........\n"},
    {"Rectangle without a pen is a pixel smaller",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         SelectObject(dc, Black());
         // The right and bottom edges are left out and, with no pen, the frame's last column and
         // row go too: 1 to 5 gives columns 1 to 3, and 1 to 4 gives rows 1 and 2.
         Rectangle(dc, 1, 1, 5, 4);
     },
     "........\n.###....\n.###....\n........\n........\n........\n"},
    {"InvertRect", [](HDC dc) { RECT r{2, 0, 4, 2}; InvertRect(dc, &r); },
     "..##....\n..##....\n........\n........\n........\n........\n"},
    {"PatBlt BLACKNESS then DSTINVERT over part",
     [](HDC dc) {
         PatBlt(dc, 0, 0, 4, 2, BLACKNESS);
         // Covers columns 2 to 5 of rows 1 and 2. In row 1 columns 2 and 3 were black and turn
         // white; the other pixels were white and turn black.
         PatBlt(dc, 2, 1, 4, 2, DSTINVERT);
     },
     "####....\n##..##..\n..####..\n........\n........\n........\n"},
    {"PatBlt PATCOPY with the selected brush, WHITENESS over it",
     [](HDC dc) {
         SelectObject(dc, Black());
         PatBlt(dc, 0, 0, 5, 3, PATCOPY);
         // WHITENESS ignores the black brush that is still selected.
         PatBlt(dc, 1, 1, 3, 1, WHITENESS);
     },
     "#####...\n#...#...\n#####...\n........\n........\n........\n"},
    {"a pattern brush starts at the brush origin",
     [](HDC dc) {
         // 2 x 2 checker: black at (0, 0) and (1, 1).
         const std::uint32_t bits[] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
         HBITMAP pattern = CreateBitmap(2, 2, 1, 32, bits);
         HBRUSH brush = CreatePatternBrush(pattern);
         // The brush must hold the pattern's pixels itself, since the bitmap is gone before the
         // brush is used.
         DeleteObject(pattern);
         // Moves the pattern one pixel to the right, so its black corner falls on (1, 0) and row 0
         // begins with white.
         SetBrushOrgEx(dc, 1, 0, nullptr);
         RECT r{0, 0, 6, 3};
         FillRect(dc, &r, brush);
         DeleteObject(brush);
     },
     ".#.#.#..\n#.#.#...\n.#.#.#..\n........\n........\n........\n"},
    {"SetPixel", [](HDC dc) { SetPixel(dc, 7, 5, RGB(0, 0, 0)); },
     "........\n........\n........\n........\n........\n.......#\n"},
    {"the viewport origin moves logical coordinates",
     [](HDC dc) {
         // Logical (0, 0) now means device (2, 1), which is where the single pixel appears.
         SetViewportOrgEx(dc, 2, 1, nullptr);
         RECT r{0, 0, 1, 1};
         FillRect(dc, &r, Black());
     },
     "........\n..#.....\n........\n........\n........\n........\n"},
};

}  // namespace

TEST_F(ScreenTest, PrimitivesDrawExactPixels)
{
    for (const Case& c : kCases) {
        // Making the screen again clears it to white, while the context from SetUp goes on drawing
        // to it.
        host::gdi::ResizeScreen(gdi_test::kSize, gdi_test::kSize);
        // Brings back the pen, brush, drawing mode and origins after the case, so that the order
        // of the table does not matter.
        const int saved = SaveDC(dc);
        c.draw(dc);
        RestoreDC(dc, saved);
        EXPECT_EQ(Picture(kBlack, 6, 8), c.expected) << c.name;
    }
}

TEST_F(ScreenTest, PenColourAndRasterModesMixWithTheDestination)
{
    struct Mode {
        int rop2;
        COLORREF dest;
        COLORREF expected;
    };
    const COLORREF pen = RGB(0xF0, 0x0F, 0x33);
    // Worked by channel: R2_NOT turns 0x12 into 0xED whatever the pen is, and R2_XORPEN gives 0xF0
    // ^ 0xFF = 0x0F, 0x0F ^ 0xFF = 0xF0 and 0x33 ^ 0x00 = 0x33.
    const Mode modes[] = {
        {R2_COPYPEN, RGB(1, 2, 3), pen},
        {R2_NOT, RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9)},
        {R2_XORPEN, RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0x33)},
        {R2_BLACK, RGB(9, 9, 9), RGB(0, 0, 0)},
        {R2_WHITE, RGB(9, 9, 9), RGB(255, 255, 255)},
        {R2_NOP, RGB(9, 8, 7), RGB(9, 8, 7)},
    };
    HPEN p = CreatePen(PS_SOLID, 1, pen);
    SelectObject(dc, p);
    for (const Mode& m : modes) {
        // The mode of the previous round is still set at this point, so the test relies on
        // SetPixel storing the colour regardless of it.
        SetPixel(dc, 0, 0, m.dest);
        SetROP2(dc, m.rop2);
        // The end point is left out, so this draws exactly the pixel at (0, 0).
        Line(dc, 0, 0, 1, 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), m.expected) << m.rop2;
    }
    // The pen has to leave the context before it is deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(p);
}

TEST_F(ScreenTest, DrawEdgeUsesTheThreeDColours)
{
    RECT r{0, 0, 6, 6};
    // A sunken edge is two pixels thick, an outer ring and an inner one. BF_ADJUST shrinks the
    // rectangle by both, so 0 to 6 becomes 2 to 4.
    EXPECT_TRUE(DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(GetPixel(dc, 0, 3), GetSysColor(COLOR_BTNSHADOW)) << "outer left";
    EXPECT_EQ(GetPixel(dc, 3, 0), GetSysColor(COLOR_BTNSHADOW)) << "outer top";
    EXPECT_EQ(GetPixel(dc, 5, 3), GetSysColor(COLOR_BTNHIGHLIGHT)) << "outer right";
    EXPECT_EQ(GetPixel(dc, 1, 3), GetSysColor(COLOR_3DDKSHADOW)) << "inner left";
    EXPECT_EQ(GetPixel(dc, 4, 3), GetSysColor(COLOR_3DLIGHT)) << "inner right";
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255)) << "the middle is left alone";
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 4);
    RECT raised{8, 8, 12, 12};
    DrawEdge(dc, &raised, EDGE_RAISED, BF_RECT);
    // A raised edge is lit from the top left: the outer left side is light and the outer right
    // side dark, the opposite of the sunken one.
    EXPECT_EQ(GetPixel(dc, 8, 10), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(dc, 11, 10), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(raised.left, 8) << "without BF_ADJUST the rectangle stays";
}

TEST_F(ScreenTest, EllipseIsSymmetricAndFilled)
{
    // The default pen is black as well, so outline and inside come out in one colour and can be
    // checked together.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 0, 0, 9, 7);
    const std::string p = Picture(kBlack, 7, 9);
    EXPECT_EQ(p.find_first_not_of("#.\n"), std::string::npos);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The ellipse spans columns 0 to 8 and rows 0 to 6, so x mirrors to 8 - x and y to 6 -
            // y, with (4, 3) as the centre.
            EXPECT_EQ(Pixel(x, y), Pixel(8 - x, y)) << x << "," << y;
            EXPECT_EQ(Pixel(x, y), Pixel(x, 6 - y)) << x << "," << y;
        }
    EXPECT_EQ(Pixel(4, 3), kBlack);
    EXPECT_EQ(Pixel(0, 0), gdi_test::kWhite);
    // Column 9 is the right bound, which is left out as with rectangles.
    EXPECT_EQ(Pixel(9, 3), gdi_test::kWhite);
}
