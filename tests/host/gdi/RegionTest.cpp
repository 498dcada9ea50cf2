#include <gtest/gtest.h>

#include "host/gdi/Region.h"

using host::gdi::Region;

namespace {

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
    EXPECT_TRUE(r == same);
}

TEST(Region, IntersectAndOffset)
{
    Region r(RECT{0, 0, 10, 10});
    r.Subtract(RECT{0, 0, 5, 10});
    Region other(RECT{3, 3, 7, 7});
    r.Intersect(other);
    EXPECT_EQ(Area(r), 2 * 4);
    r.Offset(100, 0);
    EXPECT_TRUE(r.Contains(105, 3));
    EXPECT_FALSE(r.Contains(5, 3));
    r.Intersect(RECT{0, 0, 1, 1});
    EXPECT_TRUE(r.IsEmpty());
}
