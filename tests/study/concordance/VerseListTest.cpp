// The set operations on verse lists against the standard library's on random sorted lists,
// the cap of 32000 verses included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "study/concordance/VerseList.h"

namespace {

using Verses = std::vector<VerseIndex>;

// Builds a list as the operations take it: a memory block of two bytes a verse and nothing else,
// so {1, 2, 3} fills 6 bytes. No verses give null, the form an empty list has here. The caller
// owns the block.
VerseList Make(const Verses& verses)
{
    if (verses.empty())
        return nullptr;
    auto* list = static_cast<VerseList>(MemBlockNew(u32(2 * verses.size())));
    std::memcpy(list, verses.data(), 2 * verses.size());
    return list;
}

// Ends the list's life: the verses are copied out first, then the block is freed, so the caller
// must not touch the list again.
Verses Take(VerseList list)
{
    Verses out(list, list + VerseCount(list));
    MemBlockFree(list);
    return out;
}

// About `count` distinct verses below `spread`, ascending.
Verses Random(std::mt19937& random, u32 count, u32 spread)
{
    // Each verse is drawn on its own, so `count` is only the expected size: 150 of 200 takes a
    // verse with probability 0.75. `count` must not exceed `spread`, or the probability would pass
    // 1.
    std::bernoulli_distribution take(double(count) / spread);
    Verses verses;
    for (u32 v = 0; v < spread; ++v)
        if (take(random))
            verses.push_back(VerseIndex(v));
    return verses;
}

TEST(VerseListTest, OperationsAgreeWithTheStandardAlgorithms)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20261219);
    for (int round = 0; round < 300; ++round) {
        // Small spreads make overlaps common; large ones pass the cap in unions.
        const u32 spread = round % 3 == 0 ? 200 : kVerseCount;
        const u32 limit = spread == 200 ? 150 : 30000;
        const Verses a = Random(random, std::uniform_int_distribution<u32>(0, limit)(random), spread);
        const Verses b = Random(random, std::uniform_int_distribution<u32>(0, limit)(random), spread);
        Verses both, either, minus;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(either));
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(minus));
        // Read before the resize, which would hide the overflow. Exactly kVerseListCap verses do
        // not count as cut, and a cut union keeps its lowest verses.
        const bool cut = either.size() > kVerseListCap;
        if (cut)
            either.resize(kVerseListCap);

        // One second operand serves all the operations of a round, so each must leave it
        // unchanged; the first operand is replaced through its pointer and is made anew each time.
        VerseList b0 = Make(b);
        VerseList list = Make(a);
        IntersectVerseLists(&list, b0);
        EXPECT_EQ(Take(list), both);
        list = Make(a);
        EXPECT_EQ(UniteVerseLists(&list, b0), cut);
        EXPECT_EQ(Take(list), either);
        list = Make(a);
        SubtractVerseList(&list, b0);
        EXPECT_EQ(Take(list), minus);
        // The union of many leaves its inputs to the caller, which is why both are freed below,
        // apart from the result.
        const VerseIndex* lists[] = {Make(a), b0};
        bool manyCut = false;
        EXPECT_EQ(Take(UniteManyVerseLists(lists, 2, &manyCut)), either);
        EXPECT_EQ(manyCut, cut);
        MemBlockFree(const_cast<VerseIndex*>(lists[0]));
        MemBlockFree(b0);
    }
}

TEST(VerseListTest, EmptyResultsAreNullAndNullMeansEmpty)
{
    VerseList list = Make({1, 2, 3});
    IntersectVerseLists(&list, nullptr);
    EXPECT_EQ(list, nullptr);
    list = Make({1, 2, 3});
    VerseList same = Make({1, 2, 3});
    SubtractVerseList(&list, same);
    EXPECT_EQ(list, nullptr);
    EXPECT_FALSE(UniteVerseLists(&list, nullptr));
    EXPECT_EQ(list, nullptr);
    // Uniting into null must give a block of its own: Take frees the result, and `same` is freed
    // after it.
    EXPECT_FALSE(UniteVerseLists(&list, same));
    EXPECT_EQ(Take(list), (Verses{1, 2, 3}));
    MemBlockFree(same);
}

TEST(VerseListTest, ASingleLongListIsCutAndAMalformedOneRefused)
{
    Verses longList(33000);
    for (u32 i = 0; i < longList.size(); ++i)
        longList[i] = VerseIndex(i);
    VerseList list = Make(longList);
    EXPECT_TRUE(CapVerseList(&list));
    EXPECT_EQ(VerseCount(list), kVerseListCap);
    // The list now holds exactly the cap, so a second call has nothing to cut.
    EXPECT_FALSE(CapVerseList(&list));
    MemBlockFree(list);

    // A repeated verse, a descending pair, and an index one past the last verse.
    const Verses bad[] = {{3, 3}, {5, 4}, {kVerseCount}};
    for (const Verses& verses : bad) {
        VerseList malformed = Make(verses);
        EXPECT_FALSE(IsWellFormedVerseList(malformed));
        MemBlockFree(malformed);
    }
    VerseList good = Make({0, 1, kVerseCount - 1});
    EXPECT_TRUE(IsWellFormedVerseList(good));
    MemBlockFree(good);
}

}  // namespace
