// The word decorators: Greek words coloured through a test rule set and the user's highlight
// categories over verse text, checked on the attributes handed back and on the pixels drawn.
#include "DecoratorTestSupport.h"
#include "FormatterTestHost.h"
#include "TextViewTestSupport.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/formatters/HighlightDecorator.h"
#include "content/formatters/MorphologyDecorator.h"
#include "content/formatters/MorphologyRules.h"
#include "content/references/LocationRecord.h"
#include "host/sys/DeviceFolder.h"

namespace {

using namespace textview_test;

constexpr u32 kNone = 0xFF000000;
constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kGreen = 0x00FF00;
constexpr u32 kRed = 0xFF0000;
constexpr u32 kBlue = 0x0000FF;

// The attributes the view hands over for a piece: black on white, nothing raised.
TextAttributes Piece(u16 length)
{
    TextAttributes a{};
    a.entries[0] = {0x000000, 0};
    a.entries[1] = {kWhite, 0};
    a.length = length;
    return a;
}

class DecoratorTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "decorators-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        host::sys::SetDeviceRoot(m_root);
        ASSERT_TRUE(refs.Open());
        host.referencesDb = refs.Database();
        host.rules = &rules;
        // Category 0 of every references database; coloured, to show it is never drawn.
        AddCategory("General", kNone, kGreen);
        formatter.styles['l'] = StyleRecord{}.Hidden(1);
    }
    void TearDown() override
    {
        refs.Close();
        std::filesystem::remove_all(m_root);
        TextViewTest::TearDown();
    }

    u16 AddCategory(const char* name, u32 text, u32 back, u32 line = kNone, u16 underline = 0)
    {
        return refs.AddCategory(name, text, back, line, underline);
    }
    void AddItem(u16 category, u16 kind, u16 value) { refs.AddItem(category, kind, value); }
    void AddRange(u16 category, u16 startVerse, u16 startOffset, u16 endVerse, u16 endOffset)
    {
        refs.AddRange(category, startVerse, startOffset, endVerse, endOffset);
    }
    // How many pixels of the colour lie in columns [x0, x1) of the first line.
    int CountColour(int x0, int x1, u32 colour)
    {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < smallHeight; ++y)
                n += Pixel(x, y) == colour;
        return n;
    }
    // Most of a word's box has the colour.
    bool Mostly(int firstByte, int bytes, u32 colour)
    {
        return CountColour(firstByte * kNarrowWidth, (firstByte + bytes) * kNarrowWidth, colour) >
               bytes * kNarrowWidth * smallHeight / 2;
    }

    FormatterTestHost host;
    TestRules rules;
    TestReferences refs;
    std::filesystem::path m_root;
};

// A decorator over the highlight decorator that takes every word of the view for verse 3,
// its tag at the text's start, as the verse formatter's map would give.
class VerseThree : public CTextDecorator {
public:
    explicit VerseThree(CHighlightDecorator* target) : m_target(target) {}
    void SetPriority(u16) override {}
    u16 GetPriority() override { return 2; }
    void DecorateWord(const u8*, u16 pieceOffset, u16, u16 textPos, TextAttributes* io) override
    {
        m_target->DecorateVerseWord(3, 0, pieceOffset, textPos, io);
    }

private:
    CHighlightDecorator* m_target;
};

TEST_F(DecoratorTest, GreekWordsTakeTheStyleOfTheirFirstMatchingCodeOnScreen)
{
    rules.Add("N-", kGreen);
    CMorphologyDecorator morphology;
    TestTextView& v = MakeView(240, 40);
    v.AddListener(&morphology);
    // logos 0..4, kai 6..8, theos 10..14 on screen; only theos's second code matches.
    ASSERT_TRUE(v.SetText(TextBlock("logos$L{N-NSM}$< kai$L{CONJ}$< theos$L{XYZ}{N-NSM}$< end")));
    v.Draw();
    EXPECT_TRUE(Mostly(0, 5, kGreen));
    EXPECT_EQ(CountColour(6 * kNarrowWidth, 9 * kNarrowWidth, kGreen), 0);
    EXPECT_TRUE(Mostly(10, 5, kGreen));
    EXPECT_EQ(CountColour(16 * kNarrowWidth, 19 * kNarrowWidth, kGreen), 0);
    EXPECT_EQ(rules.offered, (std::vector<std::string>{"N-NSM", "CONJ", "XYZ", "N-NSM"}));

    host.greekHighlighting = false;
    rules.offered.clear();
    v.Draw();
    EXPECT_EQ(CountColour(0, 240, kGreen), 0);
    EXPECT_TRUE(rules.offered.empty());
}

TEST_F(DecoratorTest, CodesAtTheEndOfABlockWithoutItsNulAreReadOnlyWithinIt)
{
    rules.Add("N-", kGreen);
    CMorphologyDecorator morphology;
    // Blocks that end right after the codes, with no NUL: the sanitizer build sees any read
    // past them.
    const struct {
        const char* bytes;
        bool coloured;
    } cases[] = {
        {"logos$L{N-NSM}", true},
        {"logos$L{N-NS", false},
        {"logos$L", false},
    };
    for (const auto& c : cases) {
        TestTextView& v = MakeView(240, 40);
        v.AddListener(&morphology);
        const u32 n = static_cast<u32>(std::strlen(c.bytes));
        void* block = MemBlockNew(n);
        std::memcpy(block, c.bytes, n);
        ASSERT_TRUE(v.SetText(block));
        v.Draw();
        EXPECT_EQ(Mostly(0, 5, kGreen), c.coloured) << c.bytes;
    }
}

TEST_F(DecoratorTest, LaterRulesCountOnlyWhenTheyBlend)
{
    CMorphologyDecorator morphology;
    rules.Add("A", kRed, 0, 1);
    rules.Add("B", kBlue, 1);
    rules.Add("C", kGreen, 0);
    struct Case {
        const char* text;  // the word "w", then its codes
        u32 background;
        u32 flags;
    } cases[] = {
        {"w$l{A}{C}$\xC8", kRed, kAttrDecoratorLine | kAttrFillBox},          // C does not blend
        {"w$l{A}{B}$\xC8", 0x7F007F, kAttrDecoratorLine | kAttrFillBox},      // B blends in
        {"w$l{C}{A}$\xC8", kGreen, kAttrFillBox},                             // A does not blend: nor its line
        {"w$l{X}$\xC8", kWhite, 0},                                           // no match: untouched
        {"w {A}", kWhite, 0},                                                 // no "$l" behind the word
        {"w$l{A", kWhite, 0},                                                 // cut by the text's end
        {"w$l$\xC8{A}", kWhite, 0},                                           // codes end at the restore
        {"w$l{X}$< v$l{A}$<", kWhite, 0},                                     // or at any markup: not v's
    };
    for (const Case& c : cases) {
        TextAttributes a = Piece(1);
        morphology.DecorateWord(reinterpret_cast<const u8*>(c.text), 0, 1, 10, &a);
        EXPECT_EQ(a.entries[1].colour, c.background) << c.text;
        EXPECT_EQ(a.flags, c.flags) << c.text;
    }
    // Codes count by their first 31 characters.
    rules.offered.clear();
    const std::string longCode = "w$l{" + std::string(40, 'Q') + "}$\xC8";
    TextAttributes a = Piece(1);
    morphology.DecorateWord(reinterpret_cast<const u8*>(longCode.c_str()), 0, 1, 0, &a);
    ASSERT_EQ(rules.offered.size(), 1u);
    EXPECT_EQ(rules.offered[0], std::string(31, 'Q'));
}

TEST_F(DecoratorTest, OnlyTheGeneralCategoryHighlightsNothing)
{
    AddRange(0, 3, 0, 3, 20);
    AddItem(0, kLocationBiblePosition, 3);
    CHighlightDecorator highlight;
    TextAttributes a = Piece(4);
    highlight.DecorateVerseWord(3, 100, 0, 104, &a);
    EXPECT_EQ(a.entries[1].colour, kWhite);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_FALSE(highlight.VerseHasHighlight(3));
}

TEST_F(DecoratorTest, ARangeInsideAVerseColoursItsWordsAndCutsAWordAtItsStart)
{
    const u16 yellow = AddCategory("Yellow", kNone, kGreen);
    AddRange(yellow, 3, 5, 3, 12);
    CHighlightDecorator highlight;
    ASSERT_TRUE(highlight.VerseHasHighlight(3));
    EXPECT_FALSE(highlight.VerseHasHighlight(4));

    // Tag at 100. A word from offset 8, 3 bytes: inside, the range going on past it.
    TextAttributes inside = Piece(3);
    highlight.DecorateVerseWord(3, 100, 0, 108, &inside);
    EXPECT_EQ(inside.entries[1].colour, kGreen);
    EXPECT_EQ(inside.entries[1].level, 2);
    EXPECT_EQ(inside.entries[0].colour, 0x000000u);  // a category colour of none leaves it
    EXPECT_EQ(inside.flags, kAttrFillMargin | kAttrFillGap | kAttrFillLineEnd | kAttrFillBox);
    EXPECT_EQ(inside.entries[4].colour, kGreen);

    // A word from offset 2 reaching past 5: cut there; its second piece takes the colours
    // and, ending the range, fills only its box.
    TextAttributes first = Piece(6);
    highlight.DecorateVerseWord(3, 100, 0, 102, &first);
    EXPECT_EQ(first.length, 3);
    EXPECT_EQ(first.entries[1].colour, kWhite);
    TextAttributes second = Piece(3);
    highlight.DecorateVerseWord(3, 100, 3, 105, &second);
    EXPECT_EQ(second.entries[1].colour, kGreen);
    EXPECT_EQ(second.flags & kAttrFillMargin, 0u);  // the range begins in this word

    TextAttributes last = Piece(2);
    highlight.DecorateVerseWord(3, 100, 0, 110, &last);
    EXPECT_EQ(last.flags, kAttrFillMargin | kAttrFillBox);
    TextAttributes after = Piece(2);
    highlight.DecorateVerseWord(3, 100, 0, 112, &after);
    EXPECT_EQ(after.entries[1].colour, kWhite);
}

TEST_F(DecoratorTest, ABookmarkColoursItsVerseAfterTheTagAndCategoriesBlend)
{
    const u16 red = AddCategory("Red", kNone, kRed, kBlue, 1);
    const u16 blue = AddCategory("Blue", kNone, kBlue);
    AddItem(red, kLocationBiblePosition, 3);
    AddRange(blue, 2, 0, 4, 1);  // verse 3 lies inside this range
    CHighlightDecorator highlight;
    TextAttributes word = Piece(4);
    highlight.DecorateVerseWord(3, 100, 0, 120, &word);
    EXPECT_EQ(word.entries[1].colour, 0x7F007Fu);  // red and blue at one priority
    EXPECT_EQ(word.entries[2].colour, kBlue);
    EXPECT_EQ(word.entries[7].colour, 1u);  // the red category's single underline
    EXPECT_NE(word.flags & kAttrDecoratorLine, 0u);

    // At the tag itself the bookmark does not reach; the range still does.
    TextAttributes tag = Piece(1);
    highlight.DecorateVerseWord(3, 100, 0, 100, &tag);
    EXPECT_EQ(tag.entries[1].colour, kBlue);
}

TEST_F(DecoratorTest, CategoriesNotDrawnHereMarkNothingUntilTheCacheIsCleared)
{
    CategoryHeader other = DefaultCategoryHeader();  // categories 1 and 2
    other.backgroundColour = kGreen;
    other.bibleType = 0x4B4A5620;  // bound to another Bible
    refs.AddCategory("Other Bible", other);
    CategoryHeader off = DefaultCategoryHeader();
    off.backgroundColour = kGreen;
    off.highlighting = 0;
    refs.AddCategory("Off", off);
    AddItem(1, kLocationBiblePosition, 3);
    AddItem(2, kLocationBiblePosition, 3);

    CHighlightDecorator highlight;
    TextAttributes a = Piece(4);
    highlight.DecorateVerseWord(3, 100, 0, 104, &a);
    EXPECT_EQ(a.entries[1].colour, kWhite);
    EXPECT_FALSE(highlight.VerseHasHighlight(3));

    // The answer is cached until the owner clears it after a change.
    const u16 drawn = AddCategory("Drawn", kNone, kGreen);
    AddItem(drawn, kLocationBiblePosition, 3);
    EXPECT_FALSE(highlight.VerseHasHighlight(3));
    TextAttributes stale = Piece(4);
    highlight.DecorateVerseWord(3, 100, 0, 104, &stale);
    EXPECT_EQ(stale.entries[1].colour, kWhite);
    highlight.ClearCache();
    EXPECT_TRUE(highlight.VerseHasHighlight(3));
    TextAttributes fresh = Piece(4);
    highlight.DecorateVerseWord(3, 100, 0, 104, &fresh);
    EXPECT_EQ(fresh.entries[1].colour, kGreen);
    EXPECT_FALSE(highlight.VerseHasHighlight(60000));  // past the last verse
}

TEST_F(DecoratorTest, HighlightsShowOnTheDrawnWordsAndTheGapsBetweenThem)
{
    const u16 green = AddCategory("Green", kNone, kGreen);
    // "the beginning" of "In the beginning God".
    AddRange(green, 3, 3, 3, 16);
    CHighlightDecorator highlight;
    VerseThree verse(&highlight);
    TestTextView& v = MakeView(240, 40);
    v.AddListener(&verse);
    ASSERT_TRUE(v.SetText(TextBlock("In the beginning God")));
    v.Draw();
    EXPECT_EQ(CountColour(0, 2 * kNarrowWidth, kGreen), 0);
    EXPECT_TRUE(Mostly(3, 3, kGreen));
    EXPECT_TRUE(Mostly(6, 1, kGreen));  // the space inside the range
    EXPECT_TRUE(Mostly(7, 9, kGreen));
    EXPECT_EQ(CountColour(17 * kNarrowWidth, 20 * kNarrowWidth, kGreen), 0);
}

TEST(HighlightDecorator, WithoutASourceOrDatabaseItColoursNothing)
{
    CHighlightDecorator highlight;
    EXPECT_EQ(highlight.GetPriority(), 2);
    highlight.SetPriority(5);
    EXPECT_EQ(highlight.GetPriority(), 5);
    TextAttributes a = Piece(3);
    const u8 word[] = "abc";
    highlight.DecorateWord(word, 0, 3, 10, &a);  // no formatter: nothing
    highlight.DecorateVerseWord(3, 0, 0, 10, &a);  // no references database: nothing
    EXPECT_EQ(a.entries[1].colour, kWhite);
    EXPECT_FALSE(highlight.VerseHasHighlight(3));
}

}  // namespace
