// The Strong's popup over a small Greek lexicon: the article list of a number and its
// fallbacks, the tags A, R, H and G as golden outputs (cut arguments included), the style
// letters, and the way a tap finds a link.
#include <cstring>

#include "StudyFixture.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/ArticleHost.h"
#include "content/formatters/SheetStyle.h"
#include "content/modules/DictionaryModule.h"
#include "content/references/BookTableView.h"
#include "content/sources/ModuleOpenStatus.h"
#include "study/modules/DictionaryManager.h"
#include "study/modules/StrongsFormatter.h"
#include "study/modules/StrongsLexiconManager.h"

namespace {

constexpr std::uint32_t kGreek = FourCC("SGRK");
// Greek numbers are 10000 above their shown number, five codes a number.
constexpr std::uint32_t G(std::uint32_t number, std::uint32_t suffix = 0) { return (10000 + number) * 5 + suffix; }

class StrongsFormatterTest : public StudyFixture {
protected:
    void SetUp() override
    {
        StudyFixture::SetUp();
        Install("lex.pdb", Lexicon("SGRK", 125,
                                   {{G(26), "love $@Rbaa and $@Haaxaay more"},
                                    {G(25, 1), "first form"},
                                    {G(25, 3), "third form"},
                                    {G(30), "plain thirty"},
                                    {G(40, 3), "forty c"}}));
        ASSERT_TRUE(lexicon.Open(kGreek)) << lexicon.Status();
        formatter.SetSource(&lexicon);
    }
    void TearDown() override
    {
        lexicon.Close(true);
        StudyFixture::TearDown();
    }

    std::string Expand(const std::string& tag, u16* consumed = nullptr)
    {
        u16 used = 0xABCD;
        const std::string out = Take(formatter.ExpandTag(reinterpret_cast<const u8*>(tag.c_str()), &used, nullptr, 40));
        if (consumed)
            *consumed = used;
        return out;
    }

    StrongsLexiconManager lexicon;
    CStrongsFormatter formatter;
};

TEST_F(StrongsFormatterTest, ArticleListsFallBackWithinTheNumbersGroupOfFive)
{
    const std::string end("$\0", 2);
    struct Case {
        const char* what;
        std::uint32_t code;
        std::string markup;
    } cases[] = {
        {"exact", G(26), "$@AsCc" + end},
        {"plain number missing: its lettered forms that exist", G(25), "$@AsBY$\f$@AsCa" + end},
        {"lettered form missing: the plain number", G(30, 2), "$@AsCw" + end},
        {"lettered and plain missing: no other letter tried", G(40, 1), "<null>"},
        {"nothing at all", G(99), "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(FindStrongsArticles(formatter, c.code)), c.markup) << c.what;

    lexicon.Close(true);
    EXPECT_EQ(Take(FindStrongsArticles(formatter, G(26))), "<null>") << "the empty lexicon has no articles";
}

TEST_F(StrongsFormatterTest, TagsExpandToGoldenTextAndNeverReadPastTheirText)
{
    struct Case {
        std::string tag;
        std::string out;
        u16 consumed;  // when out is not null
    } cases[] = {
        {"AsCc$\f", "love $@Rbaa and $@Haaxaay more", 4},
        {"AsBY", "first form", 4},
        {"AsCb", "<null>", 0},  // a key without article
        {"AsC", "<null>", 0},   // cut
        {"Rbaa and", "$CH540d$<", 4},
        {"Rba", "<null>", 0},
        {"Haaxaay rest", "$H\x17\x18$< ", 8},
        {"GaaxaFaa1a ", "$G\x17$< ", 11},  // 1612 and an invalid unit give no character
        {"Gaax", "<null>", 0},                // the text ends before the space
        {"Haa", "<null>", 0},
        {"H ", "$H$< ", 2},
        {"Qabc", "<null>", 0},
        {"", "<null>", 0},
    };
    for (const Case& c : cases) {
        u16 consumed = 0;
        EXPECT_EQ(Expand(c.tag, &consumed), c.out) << c.tag;
        if (c.out != "<null>") {
            EXPECT_EQ(consumed, c.consumed) << c.tag;
        }
    }
    ASSERT_EQ(formatter.Links().Count(), 1u);
    EXPECT_EQ(formatter.Links()[0].textPos, 40);
    EXPECT_EQ(formatter.Links()[0].length, 6) << "the number's text and one";
    EXPECT_EQ(formatter.Links()[0].code, 2704u);
    EXPECT_EQ(formatter.ExpandTag(nullptr, nullptr, nullptr, 0), nullptr);
}

TEST_F(StrongsFormatterTest, StyleLettersSetTheirFontClassAndNoWordLookups)
{
    struct Case {
        u8 letter;
        u16 fontClass;
        u16 entry;
    } cases[] = {{'n', 9, 0}, {'g', 4, 2}, {'h', 2, 8}, {'d', 9, 16}, {'0', 1, 0}, {'x', 1, 0}};
    for (const Case& c : cases) {
        u16 fontClass = 9;
        const auto* group = reinterpret_cast<const VerseStyleGroup*>(formatter.StyleForLetter(c.letter, &fontClass, 0));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(fontClass, c.fontClass) << c.letter;
        EXPECT_EQ(group->runFlags & kRunFlagWords, 0) << c.letter;
        VerseStyleGroup expected{};
        LoadSheetStyle(2, c.entry, false, &expected);
        EXPECT_EQ(0, std::memcmp(&group->style, &expected.style, sizeof expected.style)) << c.letter;
    }
}

TEST_F(StrongsFormatterTest, ALinksEndStillTakesATap)
{
    GrowArray<TextLinkRange> links;
    links.Append({10, 5, 1});
    links.Append({20, 3, 2});
    struct Case {
        u16 offset;
        u32 code;  // 0: none
    } cases[] = {{9, 0}, {10, 1}, {15, 1}, {16, 0}, {19, 0}, {20, 2}, {23, 2}, {24, 0}};
    for (const Case& c : cases) {
        const TextLinkRange* link = FindCovering(links, c.offset);
        EXPECT_EQ(link ? link->code : 0, c.code) << c.offset;
    }
}

// Dictionary articles of format kind 4: an R tag shows its number and links to the entry of its
// plain form in the same dictionary; their style letters allow word lookups.
class Kind4Host : public CArticleHost {
public:
    u32 GetDictionaryCount() const override { return dictionary ? 1 : 0; }
    CDictionaryModule* GetDictionary(u32 index) const override { return index == 0 ? dictionary : nullptr; }
    char* GetDictionaryEntryTitle(CDictionaryModule*, u32, u8 out[2]) override
    {
        out[0] = out[1] = 0;
        return nullptr;
    }
    BookTable GetBookNames() const override { return BookTable(); }
    CDictionaryModule* dictionary = nullptr;
};

TEST_F(StrongsFormatterTest, Kind4NumbersLinkToTheirPlainFormsEntryAndStyleForWordLookups)
{
    // "Rbaa" is code 2704, H540 with the suffix d; the dictionary's one headword is its plain form.
    Install("naves.pdb", Dictionary("NAVD", 125, {{"H540", "the plain form"}}, 4));
    DictionaryManager dictionaries;
    ASSERT_TRUE(dictionaries.Open(1)) << dictionaries.Status();
    Kind4Host host;
    host.dictionary = dictionaries.Dictionary(0);
    CArticleHost* before = g_pArticleHost;
    g_pArticleHost = &host;
    CArticleFormatter article;
    article.SetCurrentDictionary(0);

    u16 consumed = 0;
    EXPECT_EQ(Take(ExpandKind4Tag(article, reinterpret_cast<const u8*>("Rbaa and"), &consumed, 12)), "$CH540d$<");
    EXPECT_EQ(consumed, 4);
    ASSERT_EQ(article.WordLinks().Count(), 1u);
    EXPECT_EQ(article.WordLinks()[0].textPos, 12);
    EXPECT_EQ(article.WordLinks()[0].length, 6);  // the number's text and one more
    u16 letter = 0;
    EXPECT_EQ(Take(GetDictionaryEntryTitle(host.dictionary, article.WordLinks()[0].entry, &letter)),
              std::string("H540", 5))
        << "the link opens the plain form's entry";
    EXPECT_EQ(article.WordLinks()[0].value, 0xFFFF);
    // Not a tag of these articles.
    EXPECT_EQ(Take(ExpandKind4Tag(article, reinterpret_cast<const u8*>("Qbaa"), &consumed, 12)), "<null>");
    EXPECT_EQ(article.WordLinks().Count(), 1u);
    // Without a current dictionary nothing is found and no link is made.
    article.SetCurrentDictionary(CArticleFormatter::kNoDictionary);
    EXPECT_EQ(LookupStrongsEntry(article, 2704), 0xFFFFFFFFu);
    EXPECT_EQ(Take(ExpandKind4Tag(article, reinterpret_cast<const u8*>("Rbaa"), &consumed, 30)), "$CH540d$<");
    EXPECT_EQ(article.WordLinks().Count(), 1u);

    // The style letters: word lookups on, English, font class 1 for a plain letter.
    u16 fontClass = 0;
    const auto* style = reinterpret_cast<const VerseStyleGroup*>(Kind4StyleForLetter(article, 'x', &fontClass));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(fontClass, 1);
    EXPECT_NE(style->runFlags & kRunFlagWords, 0);
    EXPECT_EQ(style->language, 0x454E);
    g_pArticleHost = before;
    dictionaries.Close(true);
}

}  // namespace
