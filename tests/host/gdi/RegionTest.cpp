/*
 * Checks the arithmetic of regions, which are held as a list of rectangles. Each test builds a
 * region by union, subtraction or intersection, then compares its summed area and single points
 * with values worked out by hand or with a painted grid. Area and Contains work together: points
 * show where the region is, and the area shows that no pixel is held twice.
 */
#include <gtest/gtest.h>

#include "host/gdi/Region.h"

using host::gdi::Region;

namespace {

// Adds up the pieces as they are, so a pixel covered by two of them would count twice and make the
// sum too large.
long Area(const Region& r)
{
    long area = 0;
    for (const RECT& rect : r.Rects())
        area += long(rect.right - rect.left) * (rect.bottom - rect.top);
    return area;
}

}  // namespace

TEST(Region, SubtractingAHoleLeavesAFrame)
{
    Region r(RECT{0, 0, 10, 10});
    r.Subtract(RECT{2, 2, 8, 8});
    EXPECT_EQ(Area(r), 100 - 36);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9, 9));
    EXPECT_FALSE(r.Contains(5, 5));
    EXPECT_EQ(r.Bounds().right, 10);
}

TEST(Region, UnionOfOverlappingRectanglesCountsSharedPixelsOnce)
{
    Region r(RECT{0, 0, 10, 10});
    r.Union(RECT{5, 5, 15, 15});
    EXPECT_EQ(Area(r), 100 + 100 - 25);
    Region same(RECT{5, 5, 15, 15});
    same.Union(RECT{0, 0, 10, 10});
    // Built in the opposite order, the region may be cut into other pieces, yet it has to compare
    // equal.
    EXPECT_TRUE(r == same);
}

TEST(Region, IntersectAndOffset)
{
    Region r(RECT{0, 0, 10, 10});
    // Leaves columns 5 to 9. Intersecting with 3 to 7 both ways then leaves columns 5 and 6 of
    // rows 3 to 6, which is 2 * 4 pixels.
    r.Subtract(RECT{0, 0, 5, 10});
    Region other(RECT{3, 3, 7, 7});
    r.Intersect(other);
    EXPECT_EQ(Area(r), 2 * 4);
    r.Offset(100, 0);
    EXPECT_TRUE(r.Contains(105, 3));
    EXPECT_FALSE(r.Contains(5, 3));
    // The region now starts at x = 105, so it shares nothing with this corner.
    r.Intersect(RECT{0, 0, 1, 1});
    EXPECT_TRUE(r.IsEmpty());
}

// Unions and subtractions over a region of several pieces, by rectangles that meet some of its
// pieces and lie apart from others or from all: the region holds the pixels a grid painted the
// same way holds, each once.
TEST(Region, UnionsAndSubtractionsHoldThePixelsOfAPaintedGrid)
{
    constexpr int kSide = 30;
    bool grid[kSide][kSide] = {};
    struct Step {
        RECT rect;
        bool add;
    };
    // The steps include rectangles that touch no piece, a square added inside one already held,
    // and a last subtraction of the whole grid that must leave nothing.
    const Step steps[] = {
        {{0, 0, 10, 10}, true},    {{2, 2, 8, 8}, false},     {{20, 20, 25, 25}, true}, {{5, 5, 22, 7}, true},
        {{26, 0, 29, 3}, true},    {{12, 12, 18, 18}, false}, {{0, 20, 5, 29}, true},   {{1, 1, 28, 2}, false},
        {{24, 24, 30, 30}, true},  {{12, 12, 18, 18}, true},  {{13, 13, 14, 14}, true}, {{0, 0, 30, 30}, false},
    };
    Region r;
    for (const Step& step : steps) {
        step.add ? r.Union(step.rect) : r.Subtract(step.rect);
        long painted = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Right and bottom are left out, as they are in the region itself.
                if (x >= step.rect.left && x < step.rect.right && y >= step.rect.top && y < step.rect.bottom)
                    grid[y][x] = step.add;
                painted += grid[y][x] ? 1 : 0;
                EXPECT_EQ(r.Contains(x, y), grid[y][x]) << x << "," << y << " after " << step.rect.left << ","
                                                        << step.rect.top;
            }
        EXPECT_EQ(Area(r), painted) << "the pieces do not overlap";
    }
    EXPECT_TRUE(r.IsEmpty());
}
