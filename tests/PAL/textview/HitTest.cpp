// Hit testing of the text view: the word under a point for taps on words, gaps, the
// pixel before a word, beyond the words and below the text, and the word at an offset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"

#include "TextViewTestSupport.h"

namespace textview_test {
namespace {

using namespace std::string_literals;

class HitTestTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        formatter.styles['m'] = StyleRecord{}.Margins(10, 0, 4);
    }
};

struct HitCase {
    const char* name;
    int x, line;  // the point: x, and a row inside that line
    bool hit;
    u16 offset, chars;
};

TEST_F(HitTestTest, TheWordUnderAPoint)
{
    // "aa" covers x 0..11, the gap 12..17, "bb" 18..29; line 1 holds "cc".
    TestTextView& v = MakeView(100, 100);
    ASSERT_TRUE(v.SetText(TextBlock("aa bb$\ncc")));
    const HitCase cases[] = {
        {"on the first letter", 5, 0, true, 0, 1},
        {"on the second letter", 8, 0, true, 0, 2},
        {"in the gap after a word", 14, 0, true, 0, 2},
        {"the pixel just left of a word", 17, 0, false, 2, 0},
        {"on the second word", 20, 0, true, 3, 1},
        {"the last pixel of the line's last word", 29, 0, false, 5, 0},
        {"right of the last word", 50, 0, false, 7, 0},
        {"on the next line", 3, 1, true, 7, 1},
        {"below the text", 5, 4, false, 9, 0},
    };
    for (const HitCase& c : cases) {
        u16 offset = 99, chars = 99;
        i16 rect[4] = {};
        const int y = c.line * smallHeight + smallHeight / 2;
        EXPECT_EQ(v.HitTest(Point(c.x, y), &offset, rect, &chars), c.hit) << c.name;
        EXPECT_EQ(offset, c.offset) << c.name;
        EXPECT_EQ(chars, c.chars) << c.name;
        if (c.hit) {
            EXPECT_EQ(v.HitWordLength(), 2) << c.name;
            EXPECT_EQ(rect[2], 12) << c.name;
            EXPECT_EQ(rect[3], smallHeight) << c.name;
        }
    }
}

TEST_F(HitTestTest, LeftOfTheFirstWordOutsideOrHidden)
{
    TestTextView& v = MakeView(100, 100);
    ASSERT_TRUE(v.SetText(TextBlock("$m aa bb")));
    u16 offset = 99;
    EXPECT_FALSE(v.HitTest(Point(3, 2), &offset, nullptr, nullptr));
    EXPECT_EQ(offset, 0);
    EXPECT_TRUE(v.HitTest(Point(15, 2), &offset, nullptr, nullptr));
    EXPECT_EQ(offset, 3);
    EXPECT_FALSE(v.HitTest(Point(150, 2), &offset, nullptr, nullptr));
    EXPECT_EQ(offset, 0);
    v.region.Hide(HWND());
    EXPECT_FALSE(v.HitTest(Point(15, 2), &offset, nullptr, nullptr));
    EXPECT_EQ(offset, 0);
}

TEST_F(HitTestTest, TheWordAtAnOffset)
{
    TestTextView& v = MakeView(100, 100);
    ASSERT_TRUE(v.SetText(TextBlock("in the beg$cinning$0 was")));
    char word[32];
    // A word split by style codes comes back whole, from an offset in either piece.
    EXPECT_TRUE(v.GetWordAt(8, word, sizeof word));
    EXPECT_STREQ(word, "beginning");
    EXPECT_TRUE(v.GetWordAt(13, word, sizeof word));
    EXPECT_STREQ(word, "beginning");
    EXPECT_FALSE(v.GetWordAt(8, word, 9));  // no room for its NUL
    EXPECT_EQ(word[0], 0);
    EXPECT_TRUE(v.GetWordAt(8, word, 10));
    EXPECT_STREQ(word, "beginning");
    EXPECT_FALSE(v.GetWordAt(2, word, sizeof word));  // on a space
    EXPECT_FALSE(v.GetWordAt(static_cast<u16>(v.TextCount()), word, sizeof word));
    EXPECT_EQ(word[0], 0);
    EXPECT_TRUE(v.GetWordAt(1, word, sizeof word));
    EXPECT_STREQ(word, "in");
}

struct WordBlock {
    u16 size, language, count;
    std::string words;
};

WordBlock ReadWordBlock(const u8* block)
{
    WordBlock out{};
    std::memcpy(&out.size, block, 2);
    std::memcpy(&out.language, block + 2, 2);
    std::memcpy(&out.count, block + 4, 2);
    out.words = reinterpret_cast<const char*>(block + 6);
    return out;
}

TEST_F(HitTestTest, WordsAreExtractedFromWordRunsSplitAtPunctuation)
{
    constexpr u16 kEnglish = 'e' << 8 | 'n';
    constexpr u16 kGreek = 'g' << 8 | 'r';
    formatter.styles['0'] = StyleRecord{}.Font(kNarrowFontId).RunFlags(1, kEnglish);
    formatter.styles['v'] = StyleRecord{}.RunFlags(0, kEnglish);  // verse numbers
    formatter.styles['g'] = StyleRecord{}.RunFlags(1, kGreek);
    TestTextView& v = MakeView(200, 100);
    ASSERT_TRUE(v.SetText(TextBlock("$v12$0 alpha, beta (gamma) $g logos")));
    v.LayoutAll();
    struct Case {
        u16 offset, maxWords;
        bool found;
        std::string words;
        u16 count;
    } const cases[] = {
        {9, 2, true, "alpha beta", 2},
        {9, 1, true, "alpha", 1},
        {7, 3, true, "alpha beta gamma", 3},   // from the word's start
        {17, 9, true, "beta gamma", 2},        // stops where a run of another language begins
        {2, 2, false, "", 0},                  // on the verse number
        {200, 2, false, "", 0},                // past the laid-out text
    };
    for (const Case& c : cases) {
        u8* block = nullptr;
        EXPECT_EQ(v.ExtractWordAt(c.offset, c.maxWords, &block), c.found) << c.offset;
        if (!c.found) {
            EXPECT_EQ(block, nullptr);
            continue;
        }
        ASSERT_NE(block, nullptr);
        const WordBlock words = ReadWordBlock(block);
        EXPECT_EQ(words.words, c.words) << c.offset;
        EXPECT_EQ(words.count, c.count) << c.offset;
        EXPECT_EQ(words.size, c.words.size() + 7) << c.offset;
        EXPECT_EQ(MemBlockSize(block), c.words.size() + 7) << c.offset;
        EXPECT_EQ(words.language, kEnglish) << c.offset;
        MemBlockFree(block);
    }
}

}  // namespace
}  // namespace textview_test
