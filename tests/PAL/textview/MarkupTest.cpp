// Markup tokenizing, tag expansion through the formatter and the text's byte limit, and
// style letters rewritten in the text as the layout reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PAL/system/MemBlock.h"
#include "TextViewTestSupport.h"

namespace textview_test {
namespace {

using namespace std::string_literals;

struct TokenCase {
    std::string bytes;  // read up to the block's end (no NUL added)
    u32 kind;
    std::string word;   // kinds 1 and 2
    u32 consumed;       // bytes up to the returned pointer
    u32 value;          // the letter (8) or the mark id (9)
};

TEST(MarkupTokenTest, EachCodeGivesItsKind)
{
    const TokenCase cases[] = {
        {"  word rest", kMarkupText, "word", 6, 0},
        {"word$b", kMarkupText, "word", 4, 0},
        {"$$x", kMarkupText, "$", 2, 0},
        {"$$$@t", kMarkupTag, "$", 4, 0},       // "$$" glued to a tag: the pointer is the tag letter
        {"say$@t", kMarkupTag, "say", 5, 0},
        {"$@t", kMarkupTag, "", 2, 0},
        {"$\x0C", kMarkupParagraphBreak, "", 2, 0},
        {"$\x0A", kMarkupLineBreak, "", 2, 0},
        {"$\x09", kMarkupTab, "", 2, 0},
        {"$\x0B", kMarkupVerticalTab, "", 2, 0},
        {"$#\x01\x02z", kMarkupPositionMark, "", 4, 0x0102},
        {"$B", kMarkupStyleLetter, "", 2, 'B'},
        {"$<", kMarkupStyleLetter, "", 2, '<'},
        {"$\xC9", kMarkupStyleLetter, "", 2, 0xC9},
        {"\0word"s, kMarkupEnd, "", 0, 0},     // the pointer stays on the NUL
        {"$\0"s, kMarkupEnd, "", 1, 0},
        {"$", kMarkupEnd, "", 1, 0},           // "$" at the block's end ends the text
        {"$#\x01", kMarkupEnd, "", 3, 0},      // a mark cut by the block's end
        {"   ", kMarkupEnd, "", 3, 0},
        {"", kMarkupEnd, "", 0, 0},
    };
    for (const TokenCase& c : cases) {
        const auto* p = reinterpret_cast<const u8*>(c.bytes.data());
        MarkupToken t;
        const u8* behind = TokenizeMarkup(p, p + c.bytes.size(), &t);
        EXPECT_EQ(t.kind, c.kind) << c.bytes;
        EXPECT_EQ(static_cast<u32>(behind - p), c.consumed) << c.bytes;
        if (c.kind == kMarkupText || c.kind == kMarkupTag) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text), t.text ? t.length : 0), c.word) << c.bytes;
        }
        if (c.kind == kMarkupStyleLetter) {
            EXPECT_EQ(t.letter, c.value) << c.bytes;
        }
        if (c.kind == kMarkupPositionMark) {
            EXPECT_EQ(t.markID, c.value) << c.bytes;
        }
    }
}

struct ExpansionCase {
    const char* name;
    std::string markup;
    std::string shown;  // the words once the whole text is laid out
};

class MarkupExpansionTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        formatter.expansions['w'] = {1, "wide"};
        formatter.expansions['n'] = {1, "$@w $@w"};            // nested tags
        formatter.expansions['z'] = {1, "cut\0rest"s};         // a NUL ends the text there
        formatter.expansions['o'] = {5000, "over"};            // claims more than the text has
        formatter.expansions['r'] = {1, "$@r"};                // expands to itself, in place
        formatter.expansions['e'] = {1, ""};                   // null: the tag just goes
        formatter.expansions['g'] = {1, std::string(20000, 'g') + " $@g"};  // grows without end
    }
};

TEST_F(MarkupExpansionTest, TagsAreReplacedByTheFormattersMarkup)
{
    const ExpansionCase cases[] = {
        {"plain", "In the beginning", "In the beginning"},
        {"dollar", "$$5 cost", "$5 cost"},
        {"trailing dollar", "end$", "end"},
        {"tag", "a $@w b", "a wide b"},
        {"glued word", "pre$@w post", "prewide post"},
        {"arguments with NUL", "a $@x\x03p\0q b"s, "a p_q b"},
        {"arguments at the end", "a $@x\x02\0\0"s, "a __"},
        {"nested", "a $@n b", "a wide wide b"},
        {"NUL in expansion", "a $@z b", "a cut"},
        {"consumed past the text", "a $@o b c", "a over"},
        {"endless self-expansion", "a $@r b", "a|..."},
        {"empty expansion", "a $@eb", "a b"},
        {"tag cut at the end", "a $@", "a"},
        {"limit reached", "a $@g", ""},  // checked below
    };
    for (const ExpansionCase& c : cases) {
        TestTextView& v = MakeView(200, 100);
        ASSERT_TRUE(v.SetText(TextBlock(c.markup))) << c.name;
        v.LayoutAll();
        EXPECT_TRUE(v.LayoutComplete()) << c.name;
        EXPECT_LE(v.TextCount(), kTextViewMaxBytes) << c.name;
        if (std::string(c.name) != "limit reached") {
            EXPECT_EQ(ShownWords(v), c.shown) << c.name;
        }
    }
    // A block that came without its NUL, ending in a tag: the formatter is not asked past it.
    TestTextView& cut = MakeView(200, 100);
    void* bare = MemBlockNew(4);
    std::memcpy(bare, "a $@", 4);
    ASSERT_TRUE(cut.SetText(bare));
    const u32 callsBefore = formatter.expandCalls;
    cut.LayoutAll();
    EXPECT_EQ(ShownWords(cut), "a");
    EXPECT_EQ(formatter.expandCalls, callsBefore);
    EXPECT_EQ(formatter.countedArguments[0], "p\0q"s);
    EXPECT_EQ(formatter.countedArguments[1], "\0\0"s);
}

TEST_F(MarkupExpansionTest, AnExpansionPastTheLimitEndsTheTextWithAMark)
{
    TestTextView& v = MakeView(200, 100);
    ASSERT_TRUE(v.SetText(TextBlock("a $@g")));
    v.LayoutAll();
    const std::string text = TextOf(v);
    // Two expansions fit (each adds 20000 bytes); the third would pass 60000.
    const size_t tag = text.size() - 7;
    EXPECT_EQ(text.substr(tag), "$\x0C...$\0"s);
    EXPECT_EQ(text.substr(tag - 4, 4), "ggg ");
    EXPECT_EQ(text.size(), 2 + 2 * 20001 + 7u);
    EXPECT_EQ(v.Lines()[v.Lines().Count() - 1].offset + v.Lines()[v.Lines().Count() - 1].length, text.size() - 1);
}

TEST_F(MarkupExpansionTest, ACutNearTheLimitShortensTheMarkAndKeepsTheLimit)
{
    // Text of exactly 60000 bytes with a tag 5 bytes before its end.
    for (u32 tagOffset : {59992u, 59994u, 59996u}) {
        std::string markup(tagOffset, 'a');
        for (u32 i = 50; i < tagOffset; i += 50)
            markup[i] = ' ';
        markup += "$@g";
        markup.resize(kTextViewMaxBytes - 1, ' ');
        TestTextView& v = MakeView(200, 100);
        ASSERT_TRUE(v.SetText(TextBlock(markup)));
        v.LayoutAll();
        const std::string text = TextOf(v);
        EXPECT_LE(text.size(), kTextViewMaxBytes) << tagOffset;
        EXPECT_EQ(text.back(), '\0') << tagOffset;
        EXPECT_EQ(text.substr(tagOffset, 2), "$\x0C") << tagOffset;
    }
}

TEST_F(MarkupExpansionTest, TextsOverTheLimitAreRefusedAndTheInitialTextComesFromTheFormatter)
{
    TestTextView& v = MakeView(200, 100);
    void* big = MemBlockNew(kTextViewMaxBytes + 1);
    EXPECT_FALSE(v.SetText(big));
    EXPECT_EQ(v.Text(), nullptr);
    MemBlockFree(big);
    void* full = MemBlockNew(kTextViewMaxBytes);
    EXPECT_TRUE(v.SetText(full));

    formatter.initialText = "from $@w formatter";
    TestTextView& fresh = MakeView(200, 100);
    fresh.Layout(nullptr, nullptr);
    EXPECT_EQ(ShownWords(fresh), "from wide formatter");
    char copy[32] = {};
    EXPECT_TRUE(fresh.CopyText(copy, 5, 7));
    EXPECT_STREQ(copy, "wide fo");
    std::fill(copy, copy + sizeof copy, 'x');
    EXPECT_TRUE(fresh.CopyText(copy, static_cast<u16>(fresh.TextCount() - 3), 100));  // cut at the end
    EXPECT_EQ(std::string(copy, 4), "er\0x"s);
    EXPECT_FALSE(fresh.CopyText(copy, static_cast<u16>(fresh.TextCount()), 1));
}

class StyleLetterTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        formatter.styles['b'] = StyleRecord{}.Font(kNarrowFontId, 0, 0x2002).TextColour(0x0000FF);
        formatter.styles['n'] = StyleRecord{}.TextColour(0x00FF00);
    }
};

TEST_F(StyleLetterTest, PushAndPopAreRewrittenSoEveryLineReadsOnItsOwn)
{
    TestTextView& v = MakeView(200, 100);
    ASSERT_TRUE(v.SetText(TextBlock("x $B bold $< plain $< again")));
    v.LayoutAll();
    const std::string text = TextOf(v);
    EXPECT_EQ(text[3], 'b');
    // The pop holds the code of the style pushed (cache entry 0); a pop of nothing reads '0'.
    EXPECT_EQ(static_cast<u8>(text[11]), kCachedStyleBase + 0);
    EXPECT_EQ(text[20], '0');
    EXPECT_EQ(v.EndState().textColour, 0x000000u);
    // Laying the rewritten text out again gives the same runs and lines.
    const u32 runs = v.Runs().Count();
    const u32 lines = v.Lines().Count();
    v.SetTextSize(1);
    v.LayoutAll();
    EXPECT_EQ(v.Runs().Count(), runs);
    EXPECT_EQ(v.Lines().Count(), lines);
}

TEST_F(StyleLetterTest, CodesOutsideTheCacheAndAFullCacheFallBackToStyles)
{
    TestTextView& v = MakeView(200, 100);
    TextRunStyle state;
    v.InitialState(&state);
    // Cached-style code 201 with one cached style: letter 'n'.
    v.CacheState(&state);
    EXPECT_NE(v.ApplyStyleLetter(&state, kCachedStyleBase + 1, 0, nullptr), 0u);
    EXPECT_EQ(state.textColour, 0x00FF00u);

    // 55 different pushed styles fill the cache; after a pop, a push of a 56th style finds
    // it full, and the pop of that push gives the base style, never a read past the cache.
    TextRunStyle s;
    v.InitialState(&s);
    // The cache already holds the initial state; 54 pushes fill it.
    u8 letter;
    for (int i = 0; i < 54; ++i) {
        s.paraValueA = static_cast<i16>(i + 1);
        letter = 'Q';
        v.ApplyStyleLetter(&s, letter, 0, &letter);
        EXPECT_EQ(letter, 'q');
    }
    EXPECT_EQ(v.m_stateCacheCount, kStyleStackDepth);
    letter = '<';
    v.ApplyStyleLetter(&s, letter, 0, &letter);
    EXPECT_EQ(letter, kCachedStyleBase + 54);
    EXPECT_EQ(s.paraValueA, 54);
    s.paraValueA = 100;
    s.textColour = 0x123456;
    letter = 'Q';
    v.ApplyStyleLetter(&s, letter, 0, &letter);
    EXPECT_EQ(v.CacheState(&s), kStateCacheFull);
    letter = '<';
    v.ApplyStyleLetter(&s, letter, 0, &letter);
    EXPECT_EQ(letter, '0');
    EXPECT_EQ(s.textColour, 0x000000u);
    letter = '<';
    v.ApplyStyleLetter(&s, letter, 0, &letter);
    EXPECT_EQ(letter, kCachedStyleBase + 53);
    EXPECT_EQ(s.paraValueA, 53);
}

TEST_F(StyleLetterTest, FontRequestsFollowStyleTextSizeAndStayInsideTheCache)
{
    formatter.styles['s'] = StyleRecord{}.Font(kNarrowFontId, 4);
    formatter.styles['t'] = StyleRecord{}.Font(kNarrowFontId, 1);
    formatter.styles['q'] = StyleRecord{}.Font(40);
    formatter.fontClasses['q'] = 99;
    // A base style without a size, as a module's style sheet may have.
    formatter.styles['0'] = StyleRecord{}.Font(kNarrowFontId);
    struct Case {
        u32 textSize;
        u8 letter;
        u16 family, variant, sizeIndex, style;
    } const cases[] = {
        {2, 's', 1, 0, 3, 0},  // larger keeps the largest
        {0, 't', 1, 0, 0, 0},  // smaller keeps the smallest
        {1, 's', 1, 0, 3, 0},
        {0, 's', 1, 0, 2, 0},
        {1, 'b', 1, 0, 2, 2},  // bold by OR, the unset size is the normal one
        {0, 'b', 1, 0, 1, 2},  // and moves with the text size
        {2, 'b', 1, 0, 3, 2},
        {1, 'q', 0, 0, 1, 0},  // a family and class from nowhere: the defaults
    };
    for (const Case& c : cases) {
        TestTextView& v = MakeView(200, 100);
        v.SetTextSize(c.textSize);
        TextRunStyle state;
        v.InitialState(&state);
        fonts->selected.clear();
        v.ApplyRunToDrawState(&state, v.ApplyStyleLetter(&state, c.letter, 0, nullptr));
        if (c.letter == 'q') {
            // Served by the built-in default font, which the fixed factory never sees.
            EXPECT_EQ(state.fontClass, 99);
            EXPECT_TRUE(fonts->selected.empty());
            EXPECT_NE(ui->FontManager().CachedFont(0, 0), nullptr);
            continue;
        }
        ASSERT_EQ(fonts->selected.size(), 1u);
        const FontSpec& spec = fonts->selected.front();
        EXPECT_EQ(spec.family, c.family) << c.letter << c.textSize;
        EXPECT_EQ(spec.variant, c.variant) << c.letter << c.textSize;
        EXPECT_EQ(spec.sizeIndex, c.sizeIndex) << c.letter << c.textSize;
        EXPECT_EQ(spec.style, c.style) << c.letter << c.textSize;
    }
}

TEST_F(StyleLetterTest, RunsDifferingOnlyInAParagraphValueAreDifferent)
{
    TestTextView& v = MakeView(200, 100);
    TextRunStyle a;
    v.InitialState(&a);
    TextRunStyle b = a;
    b.paraValueA = 1;
    EXPECT_NE(v.FindOrAddRun(&a), v.FindOrAddRun(&b));
    EXPECT_EQ(v.FindOrAddRun(&a), v.FindOrAddRun(&a));
}

}  // namespace
}  // namespace textview_test
