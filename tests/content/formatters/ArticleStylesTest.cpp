// The style letters of the article kinds as a table of cases: the style each letter builds
// (from a sheet entry or synthesised), its font class, word flag and language, the state one
// letter leaves for the next, the display preferences, and the tinted white backgrounds.
#include <gtest/gtest.h>

#include <cstring>

#include "ArticleFormatterFixture.h"
#include "PAL/system/MemBlock.h"
#include "content/formatters/BookListStyleFormatter.h"
#include "content/formatters/SheetStyle.h"

namespace {

constexpr u16 EN = 0x454E, DE = 0x4445, ES = 0x4553, AA = 0x4141;
constexpr int kAny = -1000;    // not checked
constexpr int kAbsent = -1001;  // the field's presence word is 0

struct Step {
    u16 kind;  // 0: a text outside every dictionary
    u8 letter;
};

struct StyleCase {
    const char* what;
    std::vector<Step> before = {};
    Step step;
    u16 fontClass;
    bool words;
    int language = kAny;
    // The style: a sheet entry (sheet 0: synthesised, checked by the fields below).
    u16 sheet = 0, entry = 0;
    int family = kAny, sizeStep = kAny, rise = kAny;  // rise: kAny, or the rise with its presence
    int fontFlags = kAny, textColour = kAny, backColour = kAny, underlinePosition = kAny, alignment = kAny;
    u32 textSize = 1;
    u8 colours = 1, boldFormatting = 0;
};

class ArticleStylesTest : public ArticleFormatterTest {
protected:
    void SetUp() override
    {
        ArticleFormatterTest::SetUp();
        char type[5] = "KD00";
        for (u16 kind = 1; kind <= 13; ++kind) {
            type[2] = static_cast<char>('0' + kind / 10);
            type[3] = static_cast<char>('0' + kind % 10);
            const char(&code)[5] = reinterpret_cast<const char(&)[5]>(type);
            ASSERT_TRUE(AddDictionary("Kind" + std::to_string(kind), code, kind, {{"word", "text"}}));
        }
    }

    // The letter's style with its article's text position in the dictionary of the kind.
    const VerseStyleGroup* Apply(CArticleFormatter& formatter, Step step, u16* fontClass)
    {
        formatter.Clear();
        u16 textPos = 0xFFF0;
        if (step.kind != 0) {
            const u16 dictionary = static_cast<u16>(step.kind - 1);
            MemBlockFree(formatter.BuildArticleText(dictionary, EntryOf(dictionary, "word")));
            EXPECT_EQ(formatter.DictionaryRanges().Count(), 1u);
            textPos = formatter.DictionaryRanges()[0].textPos;
        }
        return reinterpret_cast<const VerseStyleGroup*>(formatter.StyleForLetter(step.letter, fontClass, textPos));
    }
};

TEST_F(ArticleStylesTest, LettersOfEveryKind)
{
    const StyleCase cases[] = {
        // Outside a dictionary: sheet 8, never words.
        {.what = "default u", .step = {0, 'u'}, .fontClass = 1, .words = false, .language = EN, .sheet = 8, .entry = 2},
        {.what = "default x", .step = {0, 'x'}, .fontClass = 1, .words = false, .language = EN, .sheet = 8, .entry = 0},
        // Kind 1: sheet 9; b and i keep the font (class 0); a is synthesised.
        {.what = "1 b", .step = {1, 'b'}, .fontClass = 0, .words = false, .language = EN, .sheet = 9, .entry = 6},
        {.what = "1 b keeps words", .before = {{1, 'w'}}, .step = {1, 'b'}, .fontClass = 0, .words = true, .sheet = 9, .entry = 6},
        {.what = "1 a", .step = {1, 'a'}, .fontClass = 1, .words = false, .family = 12},
        {.what = "1 j", .step = {1, 'j'}, .fontClass = 7, .words = false, .family = kAbsent},
        // Kind 2: sheet 10, words off unless the row says on; s follows the font before.
        {.what = "2 c", .step = {2, 'c'}, .fontClass = 1, .words = false, .sheet = 10, .entry = 1},
        {.what = "2 i", .step = {2, 'i'}, .fontClass = 0, .words = true, .sheet = 10, .entry = 14},
        {.what = "2 s after family 7", .before = {{5, '1'}}, .step = {2, 's'}, .fontClass = 1, .words = true, .family = 8},
        {.what = "2 s after family 11", .before = {{6, '1'}}, .step = {2, 's'}, .fontClass = 1, .words = true, .family = 9},
        // Kind 3: h takes the size and rise that the run before an ordinary run had.
        {.what = "3 h after i, t", .before = {{3, 'i'}, {3, 't'}}, .step = {3, 'h'}, .fontClass = 1, .words = true,
         .sizeStep = 2, .rise = 1},
        {.what = "3 g", .step = {3, 'g'}, .fontClass = 1, .words = true, .sizeStep = 2, .rise = -4},
        {.what = "3 l", .step = {3, 'l'}, .fontClass = 8, .words = false, .family = 1, .sizeStep = 3},
        {.what = "3 d", .step = {3, 'd'}, .fontClass = 1, .words = true, .family = 5, .fontFlags = 0x1003},
        // Kind 5: lines below and through the text, backgrounds, blue.
        {.what = "5 d", .step = {5, 'd'}, .fontClass = 1, .words = true, .rise = 0, .underlinePosition = 1},
        {.what = "5 x", .step = {5, 'x'}, .fontClass = 1, .words = true, .underlinePosition = 2},
        {.what = "5 e", .step = {5, 'e'}, .fontClass = 1, .words = true, .backColour = 0xFFFFC0},
        {.what = "5 f", .step = {5, 'f'}, .fontClass = 1, .words = true, .textColour = 0x0000FF},
        {.what = "5 w", .step = {5, 'w'}, .fontClass = 1, .words = false, .family = 5, .sizeStep = 2, .rise = -1,
         .fontFlags = 0x1002, .underlinePosition = 1},
        // Kind 6: the reset's white back colour is tinted; centred paragraphs.
        {.what = "6 1", .step = {6, '1'}, .fontClass = 1, .words = true, .language = EN, .family = 11, .sizeStep = 3,
         .rise = 0, .textColour = 0, .backColour = 0xFFFF00},
        {.what = "6 c", .step = {6, 'c'}, .fontClass = 1, .words = true, .alignment = 2},
        {.what = "6 r", .step = {6, 'r'}, .fontClass = 1, .words = false, .rise = 0, .textColour = 0x0000FF,
         .underlinePosition = 1},
        // Kinds 7 and 8: German and English runs, i and b keep the language around them.
        {.what = "7 a", .step = {7, 'a'}, .fontClass = 1, .words = true, .language = DE, .fontFlags = 0x1001},
        {.what = "7 e", .step = {7, 'e'}, .fontClass = 1, .words = true, .language = EN},
        {.what = "7 g", .step = {7, 'g'}, .fontClass = 1, .words = true, .language = AA},
        {.what = "7 b after 8 a", .before = {{8, 'a'}}, .step = {7, 'b'}, .fontClass = 1, .words = true, .language = EN,
         .fontFlags = 0x1002},
        {.what = "7 p", .step = {7, 'p'}, .fontClass = 10, .words = false, .language = DE, .family = 1, .rise = -1},
        {.what = "7 p, text size 0", .step = {7, 'p'}, .fontClass = 10, .words = false, .family = 1, .rise = kAbsent,
         .textSize = 0},
        {.what = "8 e", .step = {8, 'e'}, .fontClass = 1, .words = true, .language = DE},
        {.what = "8 p", .step = {8, 'p'}, .fontClass = 6, .words = false, .language = EN},
        {.what = "7 n keeps the style in use", .before = {{7, 'h'}}, .step = {7, 'n'}, .fontClass = 1, .words = true,
         .family = 5, .fontFlags = 0x1002},
        // Kinds 9 and 10: Spanish and English runs; the pronunciation letter r.
        {.what = "9 r", .step = {9, 'r'}, .fontClass = 11, .words = false, .language = ES, .family = 1, .rise = -1},
        {.what = "9 r, text size 0", .step = {9, 'r'}, .fontClass = 11, .words = false, .rise = kAbsent, .textSize = 0},
        {.what = "9 e", .step = {9, 'e'}, .fontClass = 1, .words = true, .language = EN},
        {.what = "10 k", .step = {10, 'k'}, .fontClass = 1, .words = true, .language = ES},
        {.what = "10 a", .step = {10, 'a'}, .fontClass = 1, .words = true, .language = EN},
        {.what = "10 r", .step = {10, 'r'}, .fontClass = 6, .words = false, .language = EN},
        {.what = "9 w", .step = {9, 'w'}, .fontClass = 1, .words = false, .rise = -1, .textColour = 0x0000FF,
         .underlinePosition = 1},
        // Kind 11.
        {.what = "11 r", .step = {11, 'r'}, .fontClass = 1, .words = false, .language = EN, .rise = 0,
         .textColour = 0x0000FF, .underlinePosition = 1},
        {.what = "11 x", .step = {11, 'x'}, .fontClass = 1, .words = true, .family = 1, .sizeStep = 3},
        // Kinds 12 and 13 keep the language but kind 12's g.
        {.what = "12 w", .step = {12, 'w'}, .fontClass = 1, .words = false, .rise = -1, .textColour = kAbsent,
         .underlinePosition = 1},
        {.what = "12 g", .step = {12, 'g'}, .fontClass = 1, .words = true, .language = AA},
        {.what = "13 g after 9 a", .before = {{9, 'a'}}, .step = {13, 'g'}, .fontClass = 3, .words = false,
         .language = ES, .family = 1},
        {.what = "13 v", .step = {13, 'v'}, .fontClass = 1, .words = false, .rise = -1, .textColour = 0x0000FF,
         .underlinePosition = 1},
        {.what = "13 d", .step = {13, 'd'}, .fontClass = 1, .words = true, .family = 0, .sizeStep = 4},
        // The display preferences: colours off strips them; bold formatting makes text bold.
        {.what = "13 v, colours off", .step = {13, 'v'}, .fontClass = 1, .words = false, .textColour = kAbsent,
         .colours = 0},
        {.what = "11 i, bold formatting", .step = {11, 'i'}, .fontClass = 1, .words = true, .fontFlags = 0x1003,
         .boldFormatting = 1},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        formatterHost.prefs.textSize = c.textSize;
        formatterHost.prefs.applyColours = c.colours;
        formatterHost.prefs.boldFormatting = c.boldFormatting;
        CArticleFormatter formatter;
        u16 fontClass = 0xEEEE;
        for (const Step& step : c.before)
            Apply(formatter, step, &fontClass);
        fontClass = 0xEEEE;
        const VerseStyleGroup* group = Apply(formatter, c.step, &fontClass);
        ASSERT_NE(group, nullptr);
        const TextStyle& s = group->style;
        EXPECT_EQ(fontClass, c.fontClass);
        EXPECT_EQ((group->runFlags & 1) != 0, c.words);
        // A field checked with its presence word: kAbsent expects the field to be absent.
        const auto field = [](const char* name, int expected, bool present, int value) {
            if (expected == kAny)
                return;
            if (expected == kAbsent) {
                EXPECT_FALSE(present) << name;
                return;
            }
            EXPECT_TRUE(present) << name;
            EXPECT_EQ(value, expected) << name;
        };
        field("language", c.language, true, group->language);
        field("family", c.family, s.fontGroupPresent, s.fontFamily);
        field("size step", c.sizeStep, s.fontGroupPresent, s.sizeStep);
        field("rise", c.rise, s.risePresent, s.rise);
        field("font flags", c.fontFlags, s.fontGroupPresent, s.fontFlags);
        field("text colour", c.textColour, s.textColourPresent, int(u32(s.textColour)));
        field("back colour", c.backColour, s.backColourPresent, int(u32(s.backColour)));
        field("underline", c.underlinePosition, s.underlineGroupPresent && s.underlineLines == 2, s.underlinePosition);
        field("alignment", c.alignment, s.paragraphGroupPresent, s.alignment);
        if (c.sheet != 0) {
            VerseStyleGroup expected{};
            ASSERT_TRUE(LoadSheetStyle(c.sheet, c.entry, true, &expected));
            if (expected.style.backColourPresent && expected.style.backColour == 0xFFFFFF)
                expected.style.backColour = 0xFFFF00;
            if (expected.style.paragraphColourPresent && expected.style.paragraphColour == 0xFFFFFF)
                expected.style.paragraphColour = 0xFFFF00;
            EXPECT_EQ(std::memcmp(&s, &expected.style, sizeof s), 0);
        } else if (s.fontFamily != 0 || s.textColourPresent || s.underlineGroupPresent) {
            EXPECT_EQ(s.characterGroupPresent, 1);
        }
    }
}

TEST_F(ArticleStylesTest, StrongsLexiconLettersGoToTheStudyTools)
{
    // The study tools' stand-in styles nothing, so a kind-4 letter changes nothing.
    ASSERT_TRUE(AddDictionary("Lexicon", "KD04", 4, {{"word", "text"}}));
    u16 fontClass = 0;
    EXPECT_EQ(Apply(articles, {0, 'a'}, &fontClass)->language, EN);
    MemBlockFree(articles.BuildArticleText(13, EntryOf(13, "word")));
    EXPECT_EQ(articles.KindAt(articles.DictionaryRanges()[0].textPos), 4);
    EXPECT_EQ(articles.StyleForLetter('a', &fontClass, articles.DictionaryRanges()[0].textPos), nullptr);
}

}  // namespace

namespace {

TEST_F(ArticleStylesTest, BookListLettersAreSheetSevenEntriesUnderThePreferences)
{
    CBookListStyleFormatter books;
    const struct {
        u8 letter;
        u16 entry;
        u16 fontClass;  // 0xEEEE: left as it was
    } cases[] = {{'a', 0, 0xEEEE}, {'d', 3, 0xEEEE}, {'g', 6, 0xEEEE}, {'0', 0, 1}, {'h', 0, 1}, {'B', 0, 1}};
    for (u8 bold : {0, 1}) {
        formatterHost.prefs.boldFormatting = bold;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.letter << " bold " << int(bold));
            u16 fontClass = 0xEEEE;
            const auto* group = reinterpret_cast<const VerseStyleGroup*>(books.StyleForLetter(c.letter, &fontClass, 0));
            ASSERT_NE(group, nullptr);
            VerseStyleGroup expected{};
            ASSERT_TRUE(LoadSheetStyle(7, c.entry, true, &expected));
            // No tint: the list is not an article.
            EXPECT_EQ(std::memcmp(&group->style, &expected.style, sizeof expected.style), 0);
            EXPECT_EQ(fontClass, c.fontClass);
            EXPECT_EQ(group->runFlags & 1, 0);
            EXPECT_EQ(group->language, EN);
            if (bold) {
                EXPECT_EQ(group->style.fontFlags & kFontFlagBold, kFontFlagBold);
            }
        }
    }
    EXPECT_EQ(books.ExpandTag(reinterpret_cast<const u8*>("x"), nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(books.LinkAt(nullptr, nullptr), nullptr);
}

}  // namespace
