/*
 * Checks that GrowArray's capacity moves in whole steps of the constructor's grow-by as entries
 * come and go, and that the surviving entries keep their order.
 */
#include <gtest/gtest.h>

#include "PAL/system/GrowArray.h"

TEST(GrowArray, CapacityFollowsTheGrowByOnInsertAndRemove)
{
    GrowArray<std::uint32_t> a(10);
    EXPECT_EQ(a.Capacity(), 0u);
    for (std::uint32_t i = 0; i < 11; ++i)
        a.Append(i);
    EXPECT_EQ(a.Count(), 11u);
    // The eleventh append overflows the first ten slots, so capacity goes to 20.
    EXPECT_EQ(a.Capacity(), 20u);
    a.Insert(0, 99);  // moves the tail up
    EXPECT_EQ(a[0], 99u);
    EXPECT_EQ(a[1], 0u);
    EXPECT_EQ(a[11], 10u);
    a.Remove(0);
    a.Remove(0);
    // Count fell from 12 to 10, so capacity 20 now leads it by ten.
    EXPECT_EQ(a.Count(), 10u);
    EXPECT_EQ(a.Capacity(), 10u) << "shrinks once capacity exceeds count by the grow-by";
    EXPECT_EQ(a[0], 1u);
    a.Remove(50);  // out of range: nothing
    EXPECT_EQ(a.Count(), 10u);
}

TEST(GrowArray, ResizeKeepsTheFirstEntriesAndZeroFreesTheBlock)
{
    GrowArray<std::uint16_t> a(4);
    for (std::uint16_t i = 0; i < 7; ++i)
        a.Append(i);
    ASSERT_TRUE(a.Resize(3));
    EXPECT_EQ(a.Count(), 3u);
    EXPECT_EQ(a.Capacity(), 4u);
    EXPECT_EQ(a[2], 2u);
    ASSERT_TRUE(a.Resize(9));
    EXPECT_EQ(a.Count(), 3u) << "growing keeps the count";
    // Nine rounds up to the next multiple of four.
    EXPECT_EQ(a.Capacity(), 12u);
    ASSERT_TRUE(a.Resize(0));
    EXPECT_EQ(a.Items(), nullptr);
    EXPECT_EQ(a.Capacity(), 0u);
    EXPECT_EQ(a.GrowBy(), 4u);
    EXPECT_FALSE(a.Insert(1, 5)) << "no position beyond the end";
}
