// The font manager over module factories: the cache by family and variant,
// fallbacks and their renewal, factory removal, forwarding and the custom font ids.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "FakeFonts.h"
#include "PAL/drawing/FontManager.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"

namespace {

// The count of 2 is the baseline for the other tests: each module factory added comes on top of
// it.
TEST(FontManager, StartsWithItsOwnTwoFactoriesAndNothingSelected)
{
    CFontManager manager;
    EXPECT_EQ(manager.FactoryCount(), 2u);
    EXPECT_EQ(manager.CachedFont(0, 0), nullptr);
    // No SelectFont yet: nothing to measure or draw with.
    EXPECT_EQ(manager.CharWidth(nullptr, 'a'), 0);
    EXPECT_EQ(manager.CharsWidth(nullptr, "abc", 3), 0);
    // There is no result to check here; the call just has to return with no font selected.
    manager.DrawChars(nullptr, "abc", 3, 0, 0);
}

// The cache key holds family and variant but not size or style. Both requests therefore land in
// the cell (5, 0) and the factory is asked once, while each full spec still reaches the font's
// Select.
TEST(FontManager, SizesAndStylesOfAKeyShareOneFontAndForwardTheirOwnRequest)
{
    FontLog log;
    FakeFactory module(log, {MakeFontKey(5, 0)}, 6);
    CFontManager manager;
    manager.AddFactory(&module);
    FontSpec small{5, 0, 1, 0};
    FontSpec largeBold{5, 0, 3, 2};
    manager.SelectFont(nullptr, &small);
    manager.SelectFont(nullptr, &largeBold);
    EXPECT_EQ(log.created, std::vector<u32>{MakeFontKey(5, 0)});
    ASSERT_EQ(log.selected.size(), 2u);
    EXPECT_EQ(log.selected[0].sizeIndex, 1);
    EXPECT_EQ(log.selected[1].sizeIndex, 3);
    EXPECT_EQ(log.selected[1].style, 2);
    EXPECT_FALSE(manager.IsFallback(5, 0));
    EXPECT_EQ(manager.CharWidth(nullptr, 'x'), 6);
    // Four characters at 6 pixels each.
    EXPECT_EQ(manager.CharsWidth(nullptr, "abcd", 4), 24);
    manager.DrawChars(nullptr, "ab", 2, 1, 1);
    ASSERT_EQ(log.drawn.size(), 1u);
    EXPECT_EQ(log.drawn[0].first, manager.CachedFont(5, 0));
    manager.RemoveFactory(&module);
}

// No factory serves (4, 10) at first, so the cell borrows from (0, 10), which variantTen serves at
// width 4. The width tells the two fonts apart: 4 is the fallback, 9 is familyFour's own font.
TEST(FontManager, FallbackToFamilyZeroIsRenewedWhenAFactoryArrives)
{
    FontLog log;
    FakeFactory variantTen(log, {MakeFontKey(0, 10)}, 4);
    FakeFactory familyFour(log, {MakeFontKey(4, 10)}, 9);
    CFontManager manager;
    manager.AddFactory(&variantTen);
    FontSpec request{4, 10, 2, 0};
    manager.SelectFont(nullptr, &request);
    const CFont* fallback = manager.CachedFont(4, 10);
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(manager.IsFallback(4, 10));
    EXPECT_EQ(manager.CharWidth(nullptr, 'a'), 4);

    manager.AddFactory(&familyFour);
    // The fallback font is gone; the cell is asked again on the next request.
    EXPECT_EQ(log.released.count(fallback), 1u);
    EXPECT_EQ(manager.CachedFont(4, 10), nullptr);
    // The dropped fallback was also the current font. The manager does not select again by itself,
    // so widths are 0 until SelectFont runs.
    EXPECT_EQ(manager.CharWidth(nullptr, 'a'), 0);
    manager.SelectFont(nullptr, &request);
    EXPECT_FALSE(manager.IsFallback(4, 10));
    EXPECT_EQ(manager.CharWidth(nullptr, 'a'), 9);
    manager.RemoveFactory(&familyFour);
    manager.RemoveFactory(&variantTen);
}

// A borrowed key gets a font object of its own, so one factory can own fonts in several cells, and
// removing it has to clear them all while leaving other factories' cells alone.
TEST(FontManager, RemovingAFactoryReleasesExactlyItsFontsUnderEveryKey)
{
    FontLog log;
    FakeFactory module(log, {MakeFontKey(0, 10)}, 4);
    FakeFactory other(log, {MakeFontKey(5, 0)}, 7);
    CFontManager manager;
    manager.AddFactory(&module);
    manager.AddFactory(&other);
    FontSpec own{0, 10, 0, 0};
    FontSpec borrowed{7, 10, 0, 0};  // served by (0, 10)
    FontSpec unrelated{5, 0, 0, 0};
    manager.SelectFont(nullptr, &own);
    manager.SelectFont(nullptr, &unrelated);
    // Selected last on purpose: the current key must be one that loses its font for the zero width
    // further down to mean anything.
    manager.SelectFont(nullptr, &borrowed);
    const CFont* ownFont = manager.CachedFont(0, 10);
    const CFont* borrowedFont = manager.CachedFont(7, 10);
    const CFont* unrelatedFont = manager.CachedFont(5, 0);
    ASSERT_TRUE(ownFont && borrowedFont && unrelatedFont);
    EXPECT_NE(ownFont, borrowedFont);

    manager.RemoveFactory(&module);
    // Equal multisets mean that each of the two fonts was released once and the unrelated one not
    // at all. The pointers are compared by value only, since the fonts have deleted themselves by
    // now.
    EXPECT_EQ(log.released, (std::multiset<const CFont*>{ownFont, borrowedFont}));
    EXPECT_EQ(manager.CachedFont(0, 10), nullptr);
    EXPECT_EQ(manager.CachedFont(7, 10), nullptr);
    EXPECT_FALSE(manager.IsFallback(7, 10));
    EXPECT_EQ(manager.CachedFont(5, 0), unrelatedFont);
    // The manager's own two factories plus `other`.
    EXPECT_EQ(manager.FactoryCount(), 3u);
    // The current key's font went with it: measuring gives 0 until the next selection.
    EXPECT_EQ(manager.CharsWidth(nullptr, "ab", 2), 0);
    // Removing a factory that is no longer registered changes nothing.
    manager.RemoveFactory(&module);
    EXPECT_EQ(manager.FactoryCount(), 3u);
    manager.RemoveFactory(&other);
}

// Init returns false for the font from `broken`, so the manager must release it and go on to
// `working`. Both factories log a creation, which shows that the first was really tried. The
// result does not count as a fallback, because the second factory serves the very key requested.
TEST(FontManager, AFontThatCannotBeUsedIsReleasedAndTheNextFactoryAsked)
{
    FontLog log;
    FakeFactory broken(log, {MakeFontKey(6, 1)}, 3, false);
    FakeFactory working(log, {MakeFontKey(6, 1)}, 5);
    CFontManager manager;
    manager.AddFactory(&broken);
    manager.AddFactory(&working);
    FontSpec request{6, 1, 0, 0};
    manager.SelectFont(nullptr, &request);
    EXPECT_EQ(log.created.size(), 2u);
    EXPECT_EQ(log.released.size(), 1u);
    EXPECT_EQ(manager.CharWidth(nullptr, 'a'), 5);
    EXPECT_FALSE(manager.IsFallback(6, 1));
    manager.RemoveFactory(&working);
    manager.RemoveFactory(&broken);
}

// The log and the factory are declared outside the inner block so that they outlive the manager,
// whose destructor makes the fonts write to the log. No RemoveFactory call is made here, so both
// releases come from the destructor.
TEST(FontManager, DestructionReleasesEveryCachedFont)
{
    FontLog log;
    FakeFactory module(log, {MakeFontKey(5, 0), MakeFontKey(3, 10)}, 4);
    {
        CFontManager manager;
        manager.AddFactory(&module);
        for (FontSpec spec : {FontSpec{5, 0, 0, 0}, FontSpec{3, 10, 1, 1}})
            manager.SelectFont(nullptr, &spec);
    }
    EXPECT_EQ(log.released.size(), 2u);
}

// Allocate hands out the lowest free id. With 128 to 130 taken, freeing 129 makes it the next
// answer, and 131 follows once the gap is filled.
TEST(FontManager, CustomIdsFromTheBottomUp)
{
    CFontManager manager;
    EXPECT_EQ(manager.Allocate(), 128);
    EXPECT_EQ(manager.Allocate(), 129);
    EXPECT_EQ(manager.Allocate(), 130);
    manager.Free(129);
    // Ids outside 128..255 are not the allocator's.
    manager.Free(5);
    manager.Free(300);
    // Zero is what Allocate returns on failure, so giving it back has to be harmless.
    manager.Free(0);
    EXPECT_EQ(manager.Allocate(), 129);
    EXPECT_EQ(manager.Allocate(), 131);
}

TEST(FontManager, AllIdsHandedOutShowsTheErrorBoxAndGivesZero)
{
    // The record of shown boxes is shared by the whole process, so it is emptied before anything
    // is counted.
    host::win::ClearMessageBoxesShown();
    // The hook answers OK at once, so the test does not wait for a user.
    host::win::SetMessageBoxHook([](HWND, const std::u16string&, const std::u16string&, UINT) { return IDOK; });
    CFontManager manager;
    // Ids 128 to 255 make 128 in all; the loop takes every one, and no box may appear before the
    // next request.
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(manager.Allocate(), 128 + i);
    EXPECT_TRUE(host::win::MessageBoxesShown().empty());
    EXPECT_EQ(manager.Allocate(), 0);
    ASSERT_EQ(host::win::MessageBoxesShown().size(), 1u);
    const auto& box = host::win::MessageBoxesShown()[0];
    EXPECT_NE(box.text.find(u"Too many custom fonts defined!"), std::u16string::npos);
    EXPECT_NE(box.text.find(u"Font Manager"), std::u16string::npos);
    EXPECT_EQ(box.caption, u"Error");
    // Running out is not permanent: one freed id is handed out again.
    manager.Free(200);
    EXPECT_EQ(manager.Allocate(), 200);
    // The hook is global too and is removed for the tests that follow.
    host::win::SetMessageBoxHook(nullptr);
}

}  // namespace
