// The result record, its lazy expansion into reference pages and excerpt lines, the match
// count it reports, and the texts for nothing found and for too much.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "PAL/textview/TextView.h"
#include "SearchFixture.h"
#include "study/concordance/ConcordanceFormatter.h"
#include "study/concordance/SearchExpression.h"

namespace {

struct RecordingCounter : CMatchCountHost {
    u16 count = 0xBEEF;
    bool final = false;
    void SetSearchMatchCount(u16 n, bool isFinal) override
    {
        count = n;
        final = isFinal;
    }
    u16 SearchMatchCount() const override { return count; }
};

std::string TextOf(const void* block)
{
    return block ? std::string(static_cast<const char*>(block), MemBlockSize(block)) : std::string("(null)");
}

std::string Resource(u16 id)
{
    char* text = LoadStringResource(id);
    std::string out = text ? text : "";
    MemBlockFree(text);
    return out;
}

class ConcordanceFormatterTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        BuildModules({0, 1, 39});
    }

    // Expands the record's tags one at a time from the front, as the text view does while
    // it lays the text out; the estimates given after each expansion are kept.
    std::string LayOut(void* record)
    {
        std::string text = TextOf(record);
        MemBlockFree(record);
        for (std::size_t at; (at = text.find("$@")) != std::string::npos;) {
            u16 consumed = 0, estimate = 0;
            void* block = m_formatter.ExpandRecord(reinterpret_cast<const u8*>(text.data()) + at + 2, &consumed,
                                                   &estimate, u16(at));
            m_estimates.push_back(estimate);
            text.replace(at, 2u + consumed, block ? TextOf(block) : std::string());
            MemBlockFree(block);
            if (m_estimates.size() > 200)
                break;
        }
        return text;
    }

    void* Run(const char* expression, bool* found = nullptr)
    {
        bool ignored = false;
        return m_formatter.RunSearch(expression, found ? found : &ignored);
    }

    SearchTermList m_terms;
    RecordingCounter m_counter;
    CConcordanceFormatter m_formatter{&m_context, &m_terms, &m_counter};
    std::vector<u16> m_estimates;
};

TEST_F(ConcordanceFormatterTest, TheRecordHoldsTheVersesBigEndianAndItsEnd)
{
    bool found = false;
    void* record = Run("hope", &found);
    EXPECT_TRUE(found);
    const VerseIndex g3 = VerseOf("G3"), m2 = VerseOf("M2");
    const std::string expected = std::string("$@VE") + char(g3 >> 8) + char(g3 & 0xFF) + char(m2 >> 8) +
                                 char(m2 & 0xFF) + "\xff\xff$" + '\0';
    EXPECT_EQ(TextOf(record), expected);
    EXPECT_EQ(m_counter.count, 2);
    EXPECT_TRUE(m_counter.final);
    MemBlockFree(record);
}

TEST_F(ConcordanceFormatterTest, ReferencePagesGoBookByBookWithChaptersWhereTheyChange)
{
    const std::string text = LayOut(Run("faith"));
    EXPECT_EQ(text, std::string("$n$cGenesis $v1:3, 2:1$\x0c$n$cMatthew $v1:1, 2") + '\0');
    ASSERT_EQ(m_formatter.Links().Count(), 2u);
    // The second page's link starts where its tag stood and covers its text.
    const auto& second = m_formatter.Links()[1];
    EXPECT_EQ(second.position, text.find("$n$cMatthew"));
    EXPECT_EQ(second.length, std::strlen("$n$cMatthew $v1:1, 2") - 1);
    const u8 units[] = {u8(VerseOf("M1") & 0xFF), u8(VerseOf("M1") >> 8), ',', u8(VerseOf("M2") & 0xFF),
                        u8(VerseOf("M2") >> 8), 0};
    EXPECT_EQ(std::memcmp(second.references, units, sizeof units), 0);
    // A chapter change marks the unit before it with ';'.
    EXPECT_EQ(m_formatter.Links()[0].references[2], ';');
    // Each reference's first character is noted with its verse.
    ASSERT_EQ(m_formatter.ReferencePositions().Count(), 4u);
    EXPECT_EQ(m_formatter.ReferencePositions()[1].position, text.find("2:1"));
    EXPECT_EQ(m_formatter.ReferencePositions()[1].verse, VerseOf("G7"));
    EXPECT_EQ(m_estimates.back(), 0);
    EXPECT_TRUE(m_counter.final);
}

TEST_F(ConcordanceFormatterTest, PhrasesAreCheckedAsThePagesAreMade)
{
    void* record = Run("\"love hate\"");
    EXPECT_EQ(m_counter.count, 4);
    EXPECT_FALSE(m_counter.final);
    EXPECT_EQ(LayOut(record), std::string("$n$cMatthew $v1:3") + '\0');
    EXPECT_EQ(m_counter.count, 1);
    EXPECT_TRUE(m_counter.final);

    // A phrase no verse holds: the count drops to 0 and the text for nothing found is shown.
    EXPECT_EQ(LayOut(Run("\"hate love\"")), Resource(kConcordanceNothingFoundText) + '\0');
    EXPECT_EQ(m_counter.count, 0);
    EXPECT_TRUE(m_counter.final);
}

TEST_F(ConcordanceFormatterTest, ExcerptLinesMarkTheHits)
{
    m_formatter.SetDisplay({true, false, 2, 2});
    const std::string text = LayOut(Run("hope"));
    // The gap behind a hit follows its closing mark; a hidden first word is a " ... " too.
    EXPECT_EQ(text, std::string("$cGen $v1:3$p - Faith, $Rhope$<, and love ... $\x0c"
                                "$cMatt $v1:2$p -  ... abideth faith, $Rhope$<, charity.$\x0c") + '\0');
    ASSERT_EQ(m_formatter.Links().Count(), 2u);
    EXPECT_EQ(m_formatter.Links()[0].references[2], 0);
}

TEST_F(ConcordanceFormatterTest, ExcerptsShowTheWordsAroundEachHit)
{
    m_formatter.SetDisplay({true, false, 2, 2});
    // Words of letters the fixture Bible's text has: only those are its word characters.
    static const char kLetters[] = "abcdefghilnorstuv";
    auto word = [](int w) {
        return w == 10 ? std::string("hope") : std::string{'w', kLetters[w % 17], kLetters[w / 17]};
    };
    std::string verse;
    for (int w = 1; w <= 30; ++w)
        verse += word(w) + (w < 30 ? " " : ".");
    SearchTermList negative;
    ASSERT_TRUE(ParseSearchExpression("hope", &m_terms, &negative, m_bible.get(), nullptr));
    char* excerpt = m_formatter.BuildExcerpt(verse.c_str());
    EXPECT_EQ(std::string(excerpt), " ... " + word(8) + " " + word(9) + " $Rhope$< " + word(11) + " " + word(12) + " ... ");
    MemBlockFree(excerpt);

    // Two hits three words apart share one run; neighbouring hits share one mark.
    ASSERT_TRUE(ParseSearchExpression("hope|faith", &m_terms, &negative, m_bible.get(), nullptr));
    excerpt = m_formatter.BuildExcerpt("a b c d hope e f faith g h i j k");
    EXPECT_STREQ(excerpt, " ... c d $Rhope$< e f $Rfaith$< g h ... ");
    MemBlockFree(excerpt);
    excerpt = m_formatter.BuildExcerpt("hope faith");
    EXPECT_STREQ(excerpt, "$Rhope faith$<");
    MemBlockFree(excerpt);

    // A numbered key marks its word however the text spells it.
    ASSERT_TRUE(ParseSearchExpression("lord(2)", &m_terms, &negative, m_bible.get(), nullptr));
    excerpt = m_formatter.BuildExcerpt("The LORD is my shepherd.");
    EXPECT_STREQ(excerpt, "The $RLORD$< is my ... ");
    MemBlockFree(excerpt);
}

TEST_F(ConcordanceFormatterTest, NothingFoundAndAFailedParse)
{
    bool found = true;
    void* text = Run("zzz", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(TextOf(text), Resource(kConcordanceNothingFoundText) + '\0');
    MemBlockFree(text);
    EXPECT_EQ(m_counter.count, 0);

    // A failed parse shows nothing and leaves the count of the search before as it was.
    MemBlockFree(Run("love"));
    EXPECT_EQ(m_counter.count, 7);
    const bool finalBefore = m_counter.final;
    EXPECT_EQ(Run(" ,. ", &found), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_counter.count, 7);
    EXPECT_EQ(m_counter.final, finalBefore);
    // The view left empty then asks for an initial text with null arguments; there is none.
    u16 estimate = 5;
    EXPECT_EQ(m_formatter.ExpandTag(nullptr, nullptr, &estimate, 0), nullptr);
    EXPECT_EQ(estimate, 5);
    EXPECT_EQ(m_counter.count, 7);
}

class LargeResultTest : public ConcordanceFormatterTest {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_everyVerse = "common words";
        BuildModules({0, 1, 39});
    }
};

// A list cut at the cap is told only where the terms before it still meet: "strifes" and
// "charity" share no verse, so the cut "common" after them changes nothing and is not told.
TEST_F(LargeResultTest, ACutListIsToldOnlyWhereTheTermsBeforeItStillMeet)
{
    bool found = false;
    MemBlockFree(Run("kind !strifes !charity !common", &found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(m_context.cut);
    MemBlockFree(Run("kind !common", &found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(m_context.cut);
}

TEST_F(LargeResultTest, AResultTooLargeForTheViewShowsItsCountAndAMessage)
{
    bool found = false;
    void* text = Run("common", &found);
    EXPECT_TRUE(found);
    // Every verse but the fixture's own holds the word: more than a list may keep.
    EXPECT_TRUE(m_context.cut);
    EXPECT_EQ(m_counter.count, kVerseListCap);
    EXPECT_TRUE(m_counter.final);
    EXPECT_EQ(TextOf(text), Resource(kConcordanceTooManyText) + '\0');
    MemBlockFree(text);

    // Within the view's limit the record is made, with the notice of the cut in front.
    for (u16 book = 0; book < 10; ++book)
        m_range.SetBook(book, false);
    text = Run("common");
    const std::string notice = Resource(kConcordanceCutText);
    EXPECT_EQ(TextOf(text).substr(0, notice.size() + 4), notice + "$@VE");
    EXPECT_LE(MemBlockSize(text), kTextViewMaxBytes);
    // The first page sizes the scroll estimate from what a verse took, without wrapping.
    const std::string laidOut = LayOut(text);
    EXPECT_GT(m_estimates.front(), 0);
    std::size_t pages = 0;
    for (std::size_t at = 0; (at = laidOut.find("$n$c", at)) != std::string::npos; ++at)
        ++pages;
    EXPECT_GT(pages, 10u);
}

}  // namespace
