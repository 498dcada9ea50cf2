// Drawing of the text view: styled text with every decoration, written as a PNG and
// checked pixel by pixel on the picture read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "PAL/drawing/DrawState.h"
#include "PAL/textview/TextDecorator.h"
#include "TextViewTestSupport.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "tests/TestPictures.h"

namespace textview_test {
namespace {

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kUnderline = 0xFF0000;
constexpr u32 kCharBack = 0x00FFFF;
constexpr u32 kInk = 0xC00000;
constexpr u32 kPara = 0xFFFF00;
constexpr u32 kStrike = 0x0000FF;
constexpr u32 kMargin = 0x808000;
constexpr u32 kBox = 0x00C000;
constexpr u32 kDashes = 0xFF00FF;
constexpr u32 kGap = 0xFF8000;
constexpr u32 kLineEnd = 0x404040;

// Decorates words by their text, as a highlight category would.
class WordDecorator : public CTextDecorator {
public:
    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    void DecorateWord(const u8* word, u16 offset, u16 length, u16, TextAttributes* a) override
    {
        const std::string text(reinterpret_cast<const char*>(word) + offset, length);
        if (text.rfind("struck", 0) == 0) {
            a->flags |= kAttrFillMargin;
            a->entries[3].colour = kMargin;
        } else if (text == "mark") {
            a->flags |= kAttrFillBox | kAttrDecoratorLine;
            a->entries[1].colour = kBox;
            a->entries[2].colour = kDashes;
            a->entries[7].colour = 3;  // dashed
        } else if (text == "gap") {
            a->flags |= kAttrFillGap;
            a->entries[4].colour = kGap;
        } else if (text == "fill") {
            a->flags |= kAttrFillLineEnd;
            a->entries[5].colour = kLineEnd;
        }
    }

private:
    u16 m_priority = 1;
};

int CountInRows(const host::gdi::Surface& s, int top, int rows, u32 colour, int left = 0, int right = 240)
{
    int n = 0;
    for (int y = top; y < top + rows; ++y)
        for (int x = left; x < right; ++x)
            n += (s.At(x, y) & 0xFFFFFF) == colour;
    return n;
}

// The rows holding at least `least` pixels of the colour.
std::vector<int> RowsWith(const host::gdi::Surface& s, int top, int rows, u32 colour, int least)
{
    std::vector<int> out;
    for (int y = top; y < top + rows; ++y)
        if (CountInRows(s, y, 1, colour) >= least)
            out.push_back(y);
    return out;
}

class DrawTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        // The base style sets every field the others change, so that "$0" ends them.
        formatter.styles['0'] =
            StyleRecord{}.Font(1).TextColour(0x000000).BackColour(kWhite).Line(1, 1, 0).ParaColour(kWhite).Margins(0, 0, 0);
        formatter.styles['u'] = StyleRecord{}.Line(1, 2, kUnderline);
        formatter.styles['k'] = StyleRecord{}.BackColour(kCharBack);
        formatter.styles['c'] = StyleRecord{}.TextColour(kInk);
        formatter.styles['y'] = StyleRecord{}.ParaColour(kPara);
        formatter.styles['s'] = StyleRecord{}.Line(5, 3, kStrike).Margins(20, 0, 0);
    }
};

TEST_F(DrawTest, StyledTextShowsEveryDecoration)
{
    TestTextView& v = MakeView(240, 120);
    WordDecorator decorator;
    ASSERT_TRUE(v.AddListener(&decorator));
    ASSERT_TRUE(v.SetText(TextBlock("plain $u under$0 $k back$0 $c red$0 $y$\x0C"
                                    "yellow para $0$\x0C"
                                    "$s struck mark gap fill$\x0C")));
    v.Draw();
    ASSERT_GE(v.Lines().Count(), 3u);
    const std::string path = TestPicturePath("textview-decorations.png");
    ASSERT_TRUE(host::display::WriteScreenPng(path.c_str()));
    host::gdi::Surface shot;
    ASSERT_TRUE(host::display::ReadPng(path.c_str(), &shot));

    const int h0 = v.Lines()[0].height, h1 = v.Lines()[1].height, h2 = v.Lines()[2].height;
    const int y1 = h0, y2 = h0 + h1;
    // Line 0: an underline row, characters on their own background, coloured ink.
    EXPECT_EQ(RowsWith(shot, 0, h0, kUnderline, 20).size(), 1u);
    EXPECT_GT(CountInRows(shot, 0, h0, kCharBack), 20);
    EXPECT_GT(CountInRows(shot, 0, h0, kInk), 5);
    EXPECT_EQ(CountInRows(shot, 0, h0, kPara), 0);
    // Line 1: the whole line box in the paragraph colour, to the right edge.
    EXPECT_EQ(shot.At(239, y1) & 0xFFFFFF, kPara);
    EXPECT_EQ(shot.At(239, y1 + h1 - 1) & 0xFFFFFF, kPara);
    EXPECT_EQ(shot.At(239, y1 - 1) & 0xFFFFFF, kWhite);
    EXPECT_EQ(CountInRows(shot, y2, h2, kPara), 0);
    // Line 2: a double strike line two rows apart, the margin filled up to the first
    // word, a box behind "mark" with its dashed line, the gap after "gap" filled, and the
    // rest of the line after "fill".
    const std::vector<int> struck = RowsWith(shot, y2, h2, kStrike, 20);
    ASSERT_EQ(struck.size(), 2u);
    EXPECT_EQ(struck[1] - struck[0], 2);
    EXPECT_EQ(shot.At(0, y2) & 0xFFFFFF, kMargin);
    EXPECT_EQ(shot.At(19, y2 + h2 - 1) & 0xFFFFFF, kMargin);
    EXPECT_NE(shot.At(20, y2) & 0xFFFFFF, kMargin);
    EXPECT_GT(CountInRows(shot, y2, h2, kBox), 20);
    const int dashes = CountInRows(shot, y2 + h2 - 1, 1, kDashes);
    EXPECT_GT(dashes, 4);
    EXPECT_GT(CountInRows(shot, y2 + h2 - 1, 1, kBox), 2);  // dashed, not solid
    EXPECT_GT(CountInRows(shot, y2, h2, kGap), h2);
    EXPECT_EQ(shot.At(239, y2) & 0xFFFFFF, kLineEnd);
    EXPECT_EQ(shot.At(239, y2 + h2 - 1) & 0xFFFFFF, kLineEnd);
    // Nothing below the text but the background.
    EXPECT_EQ(CountInRows(shot, y2 + h2, 120 - y2 - h2, kWhite), 240 * (120 - y2 - h2));
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(v.Lines()[i].drawn, 1);
}

// Records the order in which the decorators are asked.
class OrderDecorator : public CTextDecorator {
public:
    OrderDecorator(std::string& log, char name, u16 priority) : m_log(log), m_name(name), m_priority(priority) {}
    void SetPriority(u16 priority) override { m_priority = priority; }
    u16 GetPriority() override { return m_priority; }
    void DecorateWord(const u8*, u16, u16, u16, TextAttributes*) override { m_log += m_name; }

private:
    std::string& m_log;
    char m_name;
    u16 m_priority;
};

TEST_F(DrawTest, DecoratorsAreAskedInAscendingPriorityNewestFirstAmongEquals)
{
    TestTextView& v = MakeView(100, 50);
    std::string log;
    OrderDecorator a(log, 'a', 2), b(log, 'b', 1), c(log, 'c', 2), d(log, 'd', 3);
    for (CTextDecorator* decorator : {static_cast<CTextDecorator*>(&a), static_cast<CTextDecorator*>(&b),
                                      static_cast<CTextDecorator*>(&c), static_cast<CTextDecorator*>(&d),
                                      static_cast<CTextDecorator*>(&a)})
        ASSERT_TRUE(v.AddListener(decorator));
    ASSERT_TRUE(v.SetText(TextBlock("one")));
    v.Draw();
    EXPECT_EQ(log, "bcad");
    v.RemoveListener(&c);
    log.clear();
    v.Draw();
    EXPECT_EQ(log, "bad");
}

TEST_F(DrawTest, AViewWithoutFormatterOnlyErasesAndColoursAreRestored)
{
    TestTextView& v = MakeView(100, 50);
    v.SetFormatter(nullptr);
    ASSERT_TRUE(v.SetText(TextBlock("never shown")));
    v.SetBackground(kPara);
    WinSetTextColor(0x123456);
    WinSetBackColor(0x654321);
    v.Draw();
    EXPECT_EQ(CountInRows(host::gdi::Screen(), 0, 50, kPara, 0, 100), 100 * 50);
    EXPECT_EQ(v.Lines().Count(), 0u);
    EXPECT_EQ(WinSetTextColor(0), 0x123456u);
    EXPECT_EQ(WinSetBackColor(0), 0x654321u);
}

}  // namespace
}  // namespace textview_test

namespace textview_test {
namespace {

// The widths of the ink clusters of the rows, left to right; a cluster ends at a run of at
// least `gap` blank columns.
std::vector<int> InkClusters(const host::gdi::Surface& s, int top, int rows, int gap)
{
    std::vector<int> widths;
    int start = -1, blank = 0;
    for (int x = 0; x < s.width; ++x) {
        bool ink = false;
        for (int y = top; y < top + rows && !ink; ++y)
            ink = (s.At(x, y) & 0xFFFFFF) != kWhite;
        if (ink) {
            if (start < 0)
                start = x;
            blank = 0;
        } else if (start >= 0 && ++blank == gap) {
            widths.push_back(x - gap + 1 - start);
            start = -1;
        }
    }
    return widths;
}

}  // namespace

// Hebrew words follow one another from right to left: stored short word first, long word
// second, the long one is seen on the left; Latin words keep their order.
TEST_F(DrawTest, HebrewWordsOfALineAreSeenRightToLeft)
{
    formatter.styles['h'] = StyleRecord{}.Font(1);
    formatter.fontClasses['h'] = 2;  // the Hebrew variant of the default family
    struct Case {
        const char* markup;
        bool longFirst;
    } const cases[] = {
        {"$h\xE0 \xE0\xE0\xE0\xE0$0", true},
        {"$h\xE0\xE0\xE0\xE0 \xE0$0", false},
        {"i mmmm", false},
    };
    for (const Case& c : cases) {
        TestTextView& v = MakeView(240, 40);
        ASSERT_TRUE(v.SetText(TextBlock(c.markup)));
        v.Draw();
        const std::vector<int> words = InkClusters(host::gdi::Screen(), 0, v.Lines()[0].height, 3);
        ASSERT_EQ(words.size(), 2u) << c.markup;
        EXPECT_EQ(words[0] > words[1], c.longFirst) << c.markup;
        // A tap finds the word where it is seen: at the left, the Hebrew line's second word
        // (stored after the space), the Latin line's first; and its box there.
        const std::string text(c.markup);
        const u16 leftWord = static_cast<u16>(text[0] == '$' ? text.find(' ') + 1 : 0);
        u16 offset = 0;
        i16 rect[4] = {};
        EXPECT_TRUE(v.HitTest(Point(2, 2), &offset, rect, nullptr)) << c.markup;
        EXPECT_EQ(offset, leftWord) << c.markup;
        EXPECT_EQ(rect[0], 0) << c.markup;
    }
}

// A decoration that ends inside a Hebrew word splits it into pieces; the word's first letters
// are seen at its right end, so the decorated first piece is there too, not at its left.
TEST_F(DrawTest, AHebrewWordSplitByADecorationKeepsItsPiecesRightToLeft)
{
    formatter.styles['h'] = StyleRecord{}.Font(1);
    formatter.fontClasses['h'] = 2;  // the Hebrew variant of the default family
    // Boxes the first three letters of the word only.
    struct FirstLettersDecorator : CTextDecorator {
        void SetPriority(u16) override {}
        u16 GetPriority() override { return 1; }
        void DecorateWord(const u8*, u16 offset, u16 length, u16, TextAttributes* a) override
        {
            if (offset != 0 || length < 6)
                return;
            a->length = 3;
            a->flags |= kAttrFillBox;
            a->entries[1].colour = kBox;
        }
    } decorator;
    TestTextView& v = MakeView(240, 40);
    ASSERT_TRUE(v.AddListener(&decorator));
    ASSERT_TRUE(v.SetText(TextBlock("$h\xE0\xE0\xE0\xE1\xE1\xE1$0")));
    v.Draw();
    const host::gdi::Surface& screen = host::gdi::Screen();
    const int rows = v.Lines()[0].height;
    int boxLeft = 240, boxRight = -1, inkLeft = 240, inkRight = -1;
    for (int x = 0; x < 240; ++x) {
        const bool box = CountInRows(screen, 0, rows, kBox, x, x + 1) > 0;
        const bool ink = box || CountInRows(screen, 0, rows, kWhite, x, x + 1) < rows;
        if (box) {
            boxLeft = std::min(boxLeft, x);
            boxRight = std::max(boxRight, x);
        }
        if (ink) {
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
        }
    }
    ASSERT_GE(boxRight, 0) << "the decorated piece is not drawn";
    EXPECT_EQ(boxRight, inkRight) << "the first letters' box ends where the word ends on the right";
    EXPECT_GT(boxLeft, inkLeft) << "the last letters stand left of the box";
}

// Finding where right-to-left words go asks no decorator: each piece of a line is decorated
// once a drawing, whether its letters read right to left, or its bytes would in the Hebrew
// font but stand in another (Greek, accented Latin).
TEST_F(DrawTest, EachPieceIsDecoratedOnceADrawing)
{
    formatter.styles['h'] = StyleRecord{}.Font(1);
    formatter.fontClasses['h'] = 2;  // the Hebrew variant of the default family
    struct CountingDecorator : CTextDecorator {
        void SetPriority(u16) override {}
        u16 GetPriority() override { return 1; }
        void DecorateWord(const u8*, u16, u16, u16, TextAttributes*) override { ++pieces; }
        int pieces = 0;
    } counter;
    const struct Case {
        const char* markup;
        int words;
    } cases[] = {
        {"$h\xE0\xE1 \xE0\xE0\xE0 \xE1$0", 3},
        {"\xEB\xEF\xE3 \xE7\xED", 2},
        {"plain words here", 3},
    };
    for (const Case& c : cases) {
        TestTextView& v = MakeView(240, 40);
        ASSERT_TRUE(v.AddListener(&counter));
        ASSERT_TRUE(v.SetText(TextBlock(c.markup)));
        counter.pieces = 0;
        v.Draw();
        EXPECT_EQ(counter.pieces, c.words) << c.markup;
        v.RemoveListener(&counter);
    }
}

}  // namespace textview_test
