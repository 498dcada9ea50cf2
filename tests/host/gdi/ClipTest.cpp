/*
 * Checks which pixels a context may touch and how regions combine. Contexts are made with an
 * origin and a visible region in screen coordinates, while clip calls and drawing use logical
 * ones, so expected positions are shifted by the origin. A clip narrows the visible region and
 * cannot widen it. Tests flood the context with black and compare the screen with a picture, or
 * ask for the clip box; the last test combines region handles without a screen.
 */
#include <gtest/gtest.h>

#include "GdiTestSupport.h"

using gdi_test::kBlack;
using gdi_test::ScreenTest;

namespace {

// The rectangle reaches far past the 16 x 16 screen on each side, so whatever stays white was held
// back by the clip.
void FillAll(HDC dc)
{
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

TEST_F(ScreenTest, AContextDrawsOnlyInsideItsVisibleRegionFromItsOrigin)
{
    // An L shape in screen coordinates: a block 8 wide and 4 high, with a leg 2 wide and 4 high
    // below its left end.
    host::gdi::Region visible(RECT{4, 4, 12, 8});
    visible.Union(RECT{4, 8, 6, 12});
    HDC window = host::gdi::CreateScreenDC(POINT{4, 4}, visible);
    FillAll(window);
    RECT r{0, 0, 1, 1};
    FillRect(window, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(Picture(kBlack, 13, 13),
              "............."
              "\n.............\n.............\n.............\n"
              ".....#######.\n"
              "....########.\n....########.\n....########.\n"
              "....##.......\n....##.......\n....##.......\n....##.......\n"
              ".............\n");
    EXPECT_EQ(GetPixel(window, 0, 0), RGB(255, 255, 255)) << "logical (0, 0) is screen (4, 4)";
    // Logical (5, 5) is screen (9, 9): within the bounding box but beside the leg of the L.
    EXPECT_EQ(GetPixel(window, 5, 5), 0xFFFFFFFFu) << "outside the visible region there is no pixel";
    RECT box;
    EXPECT_EQ(GetClipBox(window, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    // The box is answered in logical coordinates: screen right edge 12 less origin 4 is 8.
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 8);
    host::gdi::DestroyScreenDC(window);
}

TEST_F(ScreenTest, ExcludedRectanglesMakeANonRectangularClip)
{
    HDC window = host::gdi::CreateScreenDC(POINT{2, 2}, host::gdi::Region(RECT{0, 0, 16, 16}));
    // With the origin at (2, 2) this leaves screen (2, 2) to (10, 8). The two exclusions below cut
    // holes at (4, 3) to (6, 5) and (7, 5) to (9, 7).
    EXPECT_EQ(IntersectClipRect(window, 0, 0, 8, 6), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(window, 2, 1, 4, 3), COMPLEXREGION);
    EXPECT_EQ(ExcludeClipRect(window, 5, 3, 7, 5), COMPLEXREGION);
    FillAll(window);
    EXPECT_EQ(Picture(kBlack, 9, 11),
              "...........\n...........\n"
              "..########.\n"
              "..##..####.\n"
              "..##..####.\n"
              "..#####..#.\n"
              "..#####..#.\n"
              "..########.\n"
              "...........\n");
    RECT box;
    GetClipBox(window, &box);
    // Holes inside the clip do not shrink its box.
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 6);
    host::gdi::DestroyScreenDC(window);
}

TEST_F(ScreenTest, SelectClipRgnTakesLogicalCoordinatesAndNullEndsIt)
{
    HDC window = host::gdi::CreateScreenDC(POINT{8, 8}, host::gdi::Region(RECT{8, 8, 16, 16}));
    // Two pixels wide and one high; from origin (8, 8) it covers screen (9, 9) and (10, 9).
    HRGN region = CreateRectRgn(1, 1, 3, 2);
    EXPECT_EQ(SelectClipRgn(window, region), SIMPLEREGION);
    DeleteObject(region);  // the context keeps its own copy
    FillAll(window);
    EXPECT_EQ(Pixel(9, 9), kBlack);
    EXPECT_EQ(Pixel(10, 9), kBlack);
    EXPECT_EQ(Pixel(11, 9), gdi_test::kWhite);
    EXPECT_EQ(Pixel(8, 8), gdi_test::kWhite);
    // A null region removes the clip, and the answer then describes the visible region that
    // remains.
    EXPECT_EQ(SelectClipRgn(window, HRGN()), SIMPLEREGION);
    FillAll(window);
    EXPECT_EQ(Pixel(8, 8), kBlack);
    EXPECT_EQ(Pixel(7, 7), gdi_test::kWhite) << "the visible region still bounds the context";
    host::gdi::DestroyScreenDC(window);
}

TEST_F(ScreenTest, AnEmptyClipBoxIsANullRegion)
{
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 4, 4), SIMPLEREGION);
    // Clips accumulate: the second rectangle does not meet the first, so nothing is left.
    EXPECT_EQ(IntersectClipRect(dc, 8, 8, 12, 12), NULLREGION);
    // Starts with a width of 2, so a width of zero must come from the call.
    RECT box{1, 2, 3, 4};
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_EQ(box.right - box.left, 0);
    FillAll(dc);
    EXPECT_EQ(Picture().find('#'), std::string::npos);
}

TEST(Regions, CombineAndBoxes)
{
    struct Case {
        int mode;
        int expected;
        RECT box;
        POINT inside;
        POINT outside;
    };
    // a = (0,0)-(4,4), b = (2,2)-(6,6)
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, {3, 3}, {1, 1}},
        {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {5, 0}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, {0, 3}, {3, 3}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {3, 3}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, {0, 0}, {4, 4}},
    };
    for (const Case& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 4, 4);
        RECT br{2, 2, 6, 6};
        HRGN b = CreateRectRgnIndirect(&br);
        // CombineRgn replaces the contents of an existing region, so the target has to be created
        // first.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.expected) << c.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(out, &box), c.expected);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y)) << c.mode;
        // The outside point can lie within the box: for RGN_OR the box is 6 x 6, yet (5, 0)
        // belongs to neither square.
        EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << c.mode;
        for (HRGN r : {a, b, out})
            DeleteObject(r);
    }
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    // The made-up handle names no region, so the call reports an error instead of treating it as
    // empty.
    EXPECT_EQ(CombineRgn(empty, empty, HRGN(12345), RGN_AND), ERROR_REGION);
    DeleteObject(empty);
}
