// Layout of the text view: line breaks for a set of widths and fonts, alignment, margins
// and the scroll-bar strip, breaks, line heights with raised and lowered runs, the size
// questions, position marks, a view narrower than its margins, and trimming.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextViewTestSupport.h"

namespace textview_test {
namespace {

using namespace std::string_literals;

// The bytes of every laid-out line, joined by '|'.
std::string LineTexts(const CTextView& view)
{
    std::string out;
    for (const TextLine& line : view.Lines()) {
        if (!out.empty())
            out += '|';
        out.append(reinterpret_cast<const char*>(view.Text()) + line.offset, line.length);
    }
    return out;
}

class LayoutTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        formatter.styles['w'] = StyleRecord{}.Font(kWideFontId);
        formatter.styles['c'] = StyleRecord{}.Align(kAlignCentre);
        formatter.styles['r'] = StyleRecord{}.Align(kAlignRight);
        formatter.styles['j'] = StyleRecord{}.Align(kAlignJustified);
        formatter.styles['m'] = StyleRecord{}.Margins(10, 5, 4);
        formatter.styles['g'] = StyleRecord{}.Margins(0, 10, 0);
        formatter.styles['s'] = StyleRecord{}.BreaksAsSpaces(1);
        formatter.styles['l'] = StyleRecord{}.Rise(3);
        formatter.styles['h'] = StyleRecord{}.Rise(-3);
        formatter.styles['i'] = StyleRecord{}.Font(kNarrowFontId, 0, 0x2001);
        formatter.styles['x'] = StyleRecord{}.Hidden(1);
        formatter.styles['v'] = StyleRecord{}.Hidden(0);
    }

    TestTextView& LayOut(const std::string& markup, i16 width, i16 height = 200, u16 scrollBarID = 0)
    {
        TestTextView& v = MakeView(width, height, scrollBarID);
        EXPECT_TRUE(v.SetText(TextBlock(markup)));
        v.LayoutAll();
        return v;
    }
};

struct LineCase {
    const char* name;
    std::string markup;
    i16 width;
    u16 scrollBarID;
    std::string lines;
    u16 alignOffset, justifyExtra, justifyRemainder;  // of the first line
};

TEST_F(LayoutTest, LinesBreakAtTheWidthForEachFontAlignmentAndMargin)
{
    // Narrow font: words of 2 letters are 12 pixels, a gap 6; wide: 16 and 8.
    const LineCase cases[] = {
        {"fits exactly", "aa bb cc dd", 30, 0, "aa bb |cc dd", 0, 0, 0},
        {"one short", "aa bb cc dd", 29, 0, "aa |bb |cc |dd", 0, 0, 0},
        {"three words", "aa bb cc dd", 48, 0, "aa bb cc |dd", 0, 0, 0},
        {"all on one", "aa bb cc dd", 66, 0, "aa bb cc dd", 0, 0, 0},
        {"word wider than the line", "aaaaaa bb", 20, 0, "aaaaaa |bb", 0, 0, 0},
        {"wide font", "$w aa bb cc", 40, 0, "$w aa bb |cc", 0, 0, 0},
        {"wide font one short", "$w aa bb cc", 39, 0, "$w aa |bb |cc", 0, 0, 0},
        {"font change mid line", "aa $w bb cc", 36, 0, "aa $w bb |cc", 0, 0, 0},
        // 12 + 8 + 16: the second "aa" is measured in the wide font, not taken from the first.
        {"same word in another font", "aa $w aa", 35, 0, "aa $w |aa", 0, 0, 0},
        {"scroll-bar strip", "aa bb cc dd", 44, 1, "aa bb |cc dd", 0, 0, 0},
        {"centred", "$c aa bb", 60, 0, "$c aa bb", 15, 0, 0},
        {"right", "$r aa bb", 60, 0, "$r aa bb", 30, 0, 0},
        {"justified", "$j aa bb cc dd", 53, 0, "$j aa bb cc |dd", 0, 2, 1},
        {"justified one word", "$j aaaa aaaa", 30, 0, "$j aaaa |aaaa", 0, 0, 0},
        {"justified last line", "$j aa bb", 60, 0, "$j aa bb", 0, 0, 0},
        // First line: 4 + 10 in, 5 kept at the right: 28 wide; then 32.
        {"margins and first indent", "$m aa bb cc dd", 47, 0, "$m aa |bb cc |dd", 0, 0, 0},
        {"glued words stay one group", "aa$wbb cc", 34, 0, "aa$wbb |cc", 0, 0, 0},
        // A right margin that comes after "bb" leaves 20 pixels: the group "bb." goes on whole.
        {"a group narrowed inside", "aa bb$g.", 30, 0, "aa |bb$g.", 0, 0, 0},
    };
    for (const LineCase& c : cases) {
        TestTextView& v = LayOut(c.markup, c.width, 200, c.scrollBarID);
        EXPECT_EQ(LineTexts(v), c.lines) << c.name;
        ASSERT_GT(v.Lines().Count(), 0u) << c.name;
        EXPECT_EQ(v.Lines()[0].alignOffset, c.alignOffset) << c.name;
        EXPECT_EQ(v.Lines()[0].justifyExtra, c.justifyExtra) << c.name;
        EXPECT_EQ(v.Lines()[0].justifyRemainder, c.justifyRemainder) << c.name;
    }
}

TEST_F(LayoutTest, AWordWiderThanTheLineOverflowsAndAskForAllTheWidth)
{
    EXPECT_EQ(LayOut("aa bb", 30).NeededWidth(), 30);
    EXPECT_EQ(LayOut("aaaaaa bb", 20).NeededWidth(), 0xFFFF);
}

TEST_F(LayoutTest, ItalicWordsGetTheirOverhangAndShorterGaps)
{
    // Italic: overhang 6 / 2 + 1 = 4 a word, each italic side takes 2 off the gap.
    // "$i aa bb": 16 + (6 - 2 - 2) + 16 = 34.
    EXPECT_EQ(LineTexts(LayOut("$i aa bb", 34)), "$i aa bb");
    EXPECT_EQ(LineTexts(LayOut("$i aa bb", 33)), "$i aa |bb");
}

TEST_F(LayoutTest, HiddenRunsTakeNoRoomAndTheSpaceBeforeThemGoesToTheNextWordOnce)
{
    // "aa bb" is 12 + 6 + 12 wide whatever lies hidden between the two words.
    TestTextView& fits = LayOut("aa $x zz yy $\n$\f $v bb", 30);
    EXPECT_EQ(fits.Lines().Count(), 1u);
    EXPECT_EQ(fits.WidestLine(), 30);
    // Hit tests walk the line as drawing does: "bb" starts at 18.
    const std::string text(reinterpret_cast<const char*>(fits.Text()), fits.TextCount());
    u16 offset = 0;
    EXPECT_TRUE(fits.HitTest(Point(19, 2), &offset, nullptr, nullptr));
    EXPECT_EQ(offset, text.find("bb"));
    EXPECT_TRUE(fits.HitTest(Point(16, 2), &offset, nullptr, nullptr));
    EXPECT_NE(offset, text.find("bb"));
    EXPECT_EQ(LayOut("aa $x zz $v bb", 29).Lines().Count(), 2u);
    // With no space anywhere, the words on both sides of the hidden run stay glued.
    EXPECT_EQ(LayOut("aa$xzz$vbb", 100).WidestLine(), 24);
}

TEST_F(LayoutTest, BreakCodesEndLinesAndParagraphs)
{
    // A line break before a paragraph break: the two are swapped, one paragraph ends.
    TestTextView& swapped = LayOut("word$\n$\f next", 100);
    EXPECT_EQ(LineTexts(swapped), "word$\f$\n |next");
    EXPECT_EQ(swapped.Lines()[1].paragraphStart, 1);

    // A line break in a style with breaks as spaces joins the lines with one gap.
    TestTextView& joined = LayOut("$s aa$\nbb", 100);
    EXPECT_EQ(joined.Lines().Count(), 1u);
    EXPECT_EQ(joined.WidestLine(), 30);

    // A line that wraps just before a break takes the break in.
    EXPECT_EQ(LineTexts(LayOut("aa bb$\ncc", 30)), "aa bb$\n|cc");

    // Text ending right after a break ends in an empty line of the style's height.
    TestTextView& trailing = LayOut("aa$\n", 100);
    ASSERT_EQ(trailing.Lines().Count(), 2u);
    EXPECT_EQ(trailing.Lines()[1].length, 0);
    EXPECT_EQ(trailing.Lines()[1].height, smallHeight);
    EXPECT_EQ(trailing.Lines()[1].paragraphStart, 1);
}

TEST_F(LayoutTest, RaisedAndLoweredRunsGrowTheLine)
{
    const i16 h = smallHeight;
    struct HeightCase {
        std::string markup;
        u32 line;
        i32 height, base;
    } const cases[] = {
        {"aa bb", 0, h, h},
        {"aa $l bb", 0, h + 3, h},      // lowered
        {"aa $h bb", 0, h + 3, h + 3},  // raised
        {"$l aa bb", 1, h, h - 3},      // a line all in the lowered run
        {"aa $\x0A$w bb", 0, h, h},
    };
    for (const HeightCase& c : cases) {
        TestTextView& v = LayOut(c.markup, 12);
        ASSERT_GT(v.Lines().Count(), c.line) << c.markup;
        EXPECT_EQ(v.Lines()[c.line].height, c.height) << c.markup;
        EXPECT_EQ(v.Lines()[c.line].base, c.base) << c.markup;
    }
    // The larger text size takes the taller font.
    TestTextView& large = MakeView(100, 100);
    large.SetTextSize(2);
    ASSERT_TRUE(large.SetText(TextBlock("aa")));
    large.LayoutAll();
    EXPECT_EQ(large.Lines()[0].height, largeHeight);
}

TEST_F(LayoutTest, SizeQuestionsCountWholeLines)
{
    const i16 h = smallHeight;
    TestTextView& v = MakeView(12, static_cast<i16>(2 * h + 1));
    ASSERT_TRUE(v.SetText(TextBlock("aa bb cc dd")));
    u16 height = 0, needed = 0;
    EXPECT_FALSE(v.FitsInHeight(static_cast<u16>(4 * h), &height, &needed));
    EXPECT_TRUE(v.FitsInHeight(static_cast<u16>(4 * h + 1), &height, &needed));
    EXPECT_EQ(height, 4 * h);
    EXPECT_EQ(needed, 12);
    EXPECT_EQ(v.GetVisibleLineCount(false), 3);
    EXPECT_EQ(v.GetVisibleLineCount(true), 2);
    EXPECT_EQ(v.GetLineCount(), 4);
    EXPECT_EQ(v.TotalHeight(), 4 * h);
    EXPECT_EQ(v.HeightBetween(3, 1), 2 * h);
    EXPECT_EQ(v.HeightBetween(0, 3), 0);  // more than the view
    EXPECT_EQ(v.HeightBetween(2, 2), 0);
    EXPECT_TRUE(v.IsScrollable());
}

TEST_F(LayoutTest, PositionMarksAreFoundOrTheWholeTextIsRead)
{
    // The mark's id bytes may be 0.
    TestTextView& v = MakeView(30, static_cast<i16>(smallHeight));
    ASSERT_TRUE(v.SetText(TextBlock("aa bb cc dd ee ff gg hh $#\x00\x05 ii jj"s)));
    u16 line = 0, offset = 0;
    EXPECT_TRUE(v.FindAnchor(5, &line, &offset));
    EXPECT_EQ(line, 3);  // the mark stands behind the last word of line 3
    EXPECT_EQ(v.Text()[v.Lines()[line].offset + offset - 1], 0x05);
    EXPECT_FALSE(v.LayoutComplete());
    EXPECT_FALSE(v.FindAnchor(9, &line, &offset));
    EXPECT_TRUE(v.LayoutComplete());
}

TEST_F(LayoutTest, AViewNarrowerThanItsMarginsStillEnds)
{
    // Margins 10 + 4 and 5 in a view of 8, or no width at all: a word on each line.
    for (i16 width : {8, 0}) {
        TestTextView& v = MakeView(width, 40);
        ASSERT_TRUE(v.SetText(TextBlock("$m aa bb cc dd")));
        EXPECT_EQ(v.TotalHeight(), 4 * smallHeight) << width << LineTexts(v);
        EXPECT_EQ(v.GetLineCount(), 4) << width;
        EXPECT_EQ(v.NeededWidth(), 0xFFFF) << width;
        u16 line, offset;
        EXPECT_FALSE(v.FindAnchor(1, &line, &offset));
    }
}

TEST_F(LayoutTest, TrimmingCutsOnlyPastFourKilobytes)
{
    std::string markup;
    for (int i = 0; i < 2000; ++i)
        markup += "aaaa ";
    TestTextView& v = MakeView(30, 40);
    ASSERT_TRUE(v.SetText(TextBlock(markup)));
    u16 anchor = 0;
    v.TrimScrolledText(800, 0, &anchor);  // line 800 starts at 4000: nothing cut
    EXPECT_EQ(anchor, 0xFFFF);
    EXPECT_EQ(v.TextCount(), markup.size() + 1);
    v.TrimScrolledText(200, 0, nullptr);  // line 1000 starts at 5000: 4998 bytes go
    EXPECT_EQ(v.TextCount(), markup.size() + 1 - 4998);
    EXPECT_EQ(v.Text()[0], '$');
    EXPECT_GE(v.Text()[1], kCachedStyleBase);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.Text()) + 2, 5), "aaaa ");
    v.Layout(nullptr, nullptr);
    EXPECT_EQ(v.Lines()[0].offset, 0);
    EXPECT_EQ(v.Lines()[1].offset, 7);

    // A view whose lines run out before the target drops its text.
    TestTextView& small = MakeView(30, 40);
    ASSERT_TRUE(small.SetText(TextBlock("aa bb")));
    small.TrimScrolledText(5, 0, nullptr);
    EXPECT_EQ(small.Text(), nullptr);
}

}  // namespace
}  // namespace textview_test
