// The evaluation of expressions over the fixture's Bible and concordances.
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "study/concordance/PhraseMatcher.h"

namespace {

using Labels = std::vector<std::string>;

// Run with the phrase check reading verse texts, and comparing the verse words of the concordance.
class ConcordanceSearchTest : public SearchFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_verseWords = GetParam();
        BuildModules({0, 1, 39});
    }
};

INSTANTIATE_TEST_SUITE_P(PhraseCheck, ConcordanceSearchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByVerseWords" : "ByText"; });

struct ExpressionCase {
    const char* expression;
    Labels found;
};
const ExpressionCase kExpressionCases[] = {
    {"love", {"G1", "G2", "G3", "G5", "E1", "E3", "M3"}},
    {"LOVE", {"G1", "G2", "G3", "G5", "E1", "E3", "M3"}},
    {"love hate", {"G2", "E1", "E3", "M3"}},
    {"love|hate", {"G1", "G2", "G3", "G5", "E1", "E2", "E3", "M3"}},
    // A bar alone is a term without forms, and an empty first alternative ends the walk.
    {"love | hate", {}},
    {"|love", {}},
    {"hate||love", {"G2", "E1", "E2", "E3", "M3"}},
    // Negative terms are ANDed among themselves before they are taken away.
    {"love !hate", {"G1", "G3", "G5"}},
    {"love !hate !fear", {"G1", "G2", "G3", "G5", "E1"}},
    {"love !!hate", {"G2", "E1", "E3", "M3"}},
    {"!hate", {}},
    // Wildcards expand over the index; a wildcard term with a bar is one pattern.
    {"lov*", {"G1", "G2", "G3", "G5", "G6", "E1", "E3", "M3"}},
    {"lov?", {"G1", "G2", "G3", "G5", "E1", "E3", "M3"}},
    {"zz*", {}},
    {"love|hat*", {}},
    // Phrases match consecutive words across punctuation, folded, whole words.
    {"\"faith hope\"", {"G3", "M2"}},
    {"\"love one another\"", {"G5"}},
    {"\"a b\"", {"G4"}},
    {"\"love hate\"", {"M3"}},
    {"\"love hate\" fear", {"M3"}},
    {"\"hate fear\"", {"M3"}},
    {"\"love\"", {"G1", "G2", "G3", "G5", "E1", "E3", "M3"}},
    {"\"love", {}},
    {"\"love is", {"G1", "G5"}},
    // A word at the very end of the verse is a phrase's last word.
    {"\"hate fear\" \"love hate\"", {"M3"}},
    // A joined word spans its parts, and a word meets the first part of a joined one.
    {"\"unto beer* went\"", {"E4"}},
    // The first form that meets a word is taken: "lord" before "lord's", so "servant"
    // must follow the "s".
    {"\"the lord* servant\"", {}},
    {"\"went the lord*\"", {"E4"}},
    {"\"of the lord\"", {"E5"}},
    {"\"the lord house\"", {}},
    {"\"lord of\" \"the lord\"", {"E5"}},
    // An alternative that is no key of its own leaves the check to the text.
    {"\"lov|love hate\"", {"M3"}},
    // A negative phrase is checked on the verses both sides share.
    {"love !\"perfect love\"", {"G1", "G2", "G3", "G5", "E1", "M3"}},
    // Strong's numbers come from the Strong's concordance.
    {"H7225", {"M1"}},
    {"h7225 faith", {"M1"}},
};

TEST_P(ConcordanceSearchTest, FindsWhatTheExpressionDescribes)
{
    for (const auto& c : kExpressionCases)
        EXPECT_EQ(Search(c.expression), c.found) << c.expression;
}

// LORD kept apart by the concordance: the word finds every spelling, its numbered key the
// capitals alone, and the number belongs to its term, in a phrase too.
class FormsApartTest : public SearchFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_verseWords = GetParam();
        m_formsApart = {"LORD"};
        BuildModules({0, 1, 39});
    }
};

INSTANTIATE_TEST_SUITE_P(PhraseCheck, FormsApartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByVerseWords" : "ByText"; });

TEST_P(FormsApartTest, TheWordFindsEverySpellingAndItsNumberOne)
{
    const ExpressionCase cases[] = {
        {"lord", {"E5", "E6"}},
        {"LORD", {"E5", "E6"}},
        {"lord(2)", {"E6"}},
        {"LORD(2) shepherd", {"E6"}},
        {"lord(1)", {"E5"}},
        {"lord(2)|lord(1)", {"E5", "E6"}},
        {"\"the lord(2) is\"", {"E6"}},
        {"\"the lord\"", {"E5", "E6"}},
        {"\"of the lord(2)\"", {}},
        // Apart from its word the number is a term of its own.
        {"lord (2)", {}},
        {"(2)lord", {}},
        {"lord*", {"E4", "E5", "E6"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(c.expression), c.found) << c.expression;
}

// A vocabulary past the two-byte entry numbers: the verse words list it in their coded form,
// and the narrow form leaves most verses to their text; the phrases find the same verses, by the
// verse words, by the words read from the text or by the text itself.
enum class PhraseCheck { ByText, ByNarrowVerseWords, ByVerseWords };

std::string NameOf(const ::testing::TestParamInfo<PhraseCheck>& info)
{
    switch (info.param) {
    case PhraseCheck::ByText: return "ByText";
    case PhraseCheck::ByNarrowVerseWords: return "ByNarrowVerseWords";
    case PhraseCheck::ByVerseWords: return "ByVerseWords";
    }
    return "";
}

class LargeVocabularyTest : public SearchFixture, public ::testing::WithParamInterface<PhraseCheck> {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        m_verseWords = GetParam() != PhraseCheck::ByText;
        if (GetParam() == PhraseCheck::ByNarrowVerseWords)
            m_verseWordsForm = VerseWordsLayout::kNarrow;
        m_largeVocabulary = true;
        Build();
    }
    virtual void Build() { BuildModules({0, 1, 39}); }
};

INSTANTIATE_TEST_SUITE_P(PhraseCheck, LargeVocabularyTest,
                         ::testing::Values(PhraseCheck::ByText, PhraseCheck::ByNarrowVerseWords, PhraseCheck::ByVerseWords),
                         NameOf);

TEST_P(LargeVocabularyTest, FindsWhatTheExpressionDescribes)
{
    std::uint32_t love = 0;
    ASSERT_TRUE(m_concordance->Words().Find("love", &love));
    ASSERT_GE(love, kNoWordEntry);
    for (const auto& c : kExpressionCases)
        EXPECT_EQ(Search(c.expression), c.found) << c.expression;
    // The filler's own words, here those of Genesis 1:7, are found too, alone and as a phrase.
    EXPECT_EQ(Search("\"aamaaa aanaaa\""), Labels{"?6"});
    EXPECT_EQ(Search("aanaaa"), Labels{"?6"});
    EXPECT_EQ(Search("\"aanaaa aamaaa\""), Labels{});
}

// The words read from the text are numbered by their forms as they come: a form keeps its
// number, and once the numbers are spent the phrases are checked against the text itself.
TEST_P(LargeVocabularyTest, TextWordNumbersHoldAndTheirEndLeavesThePhrasesToTheText)
{
    EXPECT_EQ(Search("\"faith hope\""), (Labels{"G3", "M2"}));
    TextVerseWords& words = m_context.textWords;
    const u16 faith = words.NumberOf(m_context, "faith");
    ASSERT_NE(faith, TextVerseWords::kNoWord);
    u16 last = 0;
    for (u32 i = 0; i < 70000 && last != TextVerseWords::kNoWord; ++i)
        last = words.NumberOf(m_context, "form" + std::to_string(i));
    EXPECT_EQ(last, TextVerseWords::kNoWord) << "the numbers run out";
    EXPECT_EQ(words.NumberOf(m_context, "faith"), faith);
    EXPECT_EQ(words.NumberOf(m_context, "form7"), words.NumberOf(m_context, "form7"));
    for (const auto& c : kExpressionCases)
        EXPECT_EQ(Search(c.expression), c.found) << c.expression;
}

// The Bible read has two verses otherwise than the one its concordance was made from, so
// what a phrase finds there shows whether the verse words answered: the coded form does for
// every verse, the narrow form leaves a verse with a word past its numbers to the text.
class CodedVerseWordsTest : public LargeVocabularyTest {
protected:
    void Build() override
    {
        m_textRead = {{"G3", "Hope, faith, and love abide."}, {"E4", "Beer-sheba unto went the Lord's servant."}};
        BuildModules({0, 1, 39});
    }
};

INSTANTIATE_TEST_SUITE_P(PhraseCheck, CodedVerseWordsTest,
                         ::testing::Values(PhraseCheck::ByNarrowVerseWords, PhraseCheck::ByVerseWords), NameOf);

TEST_P(CodedVerseWordsTest, EntriesPastTwoBytesAnswerThePhrasesOfTheirVerses)
{
    const bool wide = GetParam() == PhraseCheck::ByVerseWords;
    const CVerseWordsSection& section = m_concordance->VerseWords();
    EXPECT_EQ(section.Form(), wide ? VerseWordsForm::kCoded : VerseWordsForm::kNarrow);
    std::uint32_t faith = 0, hope = 0;
    ASSERT_TRUE(m_concordance->Words().Find("faith", &faith));
    ASSERT_TRUE(m_concordance->Words().Find("hope", &hope));
    ASSERT_GT(faith, kNoWordEntry);
    VerseWordList list;
    section.Decode(VerseOf("G3"), &list);
    if (wide) {
        ASSERT_EQ(list.status, kVerseWordsListed);
        ASSERT_EQ(list.Count(), 5u);
        EXPECT_EQ(std::vector<std::uint32_t>(list.entries.begin(), list.entries.begin() + list.first[2]),
                  (std::vector<std::uint32_t>{faith, hope}));
    } else {
        EXPECT_EQ(list.status, kVerseWordsUnlisted);
    }
    // One-word forms, and a key of two parts.
    EXPECT_EQ(Search("\"faith hope\""), wide ? (Labels{"G3", "M2"}) : (Labels{"M2"}));
    EXPECT_EQ(Search("\"hope faith\""), wide ? Labels{} : (Labels{"G3"}));
    EXPECT_EQ(Search("\"unto beer* went\""), wide ? (Labels{"E4"}) : Labels{});
    EXPECT_EQ(Search("\"beer* unto\""), wide ? Labels{} : (Labels{"E4"}));
}

// The verse words are compared only where they say what the text would: every form a key of
// its own, and the words taken from the Bible being read.
class VerseWordsChoiceTest : public SearchFixture {
protected:
    bool ComparesVerseWords(const char* expression)
    {
        SearchTermList positive;
        VerseList found = nullptr;
        EXPECT_TRUE(EvaluateSearchExpression(m_context, expression, &positive, &found)) << expression;
        MemBlockFree(found);
        return PhraseMatcher(m_context, &positive).UsesVerseWords();
    }
};

TEST_F(VerseWordsChoiceTest, WordsAreComparedOnlyWhereTheyStandForTheText)
{
    m_verseWords = true;
    BuildModules({0, 1, 39});
    EXPECT_TRUE(ComparesVerseWords("\"faith hope\""));
    EXPECT_TRUE(ComparesVerseWords("\"unto beer* went\" love"));
    EXPECT_FALSE(ComparesVerseWords("\"lov|love hate\""));
    EXPECT_FALSE(ComparesVerseWords("\"h7225 faith\""));
    EXPECT_FALSE(ComparesVerseWords("faith hope"));
}

TEST_F(VerseWordsChoiceTest, WordsOfAnotherBibleAreNotCompared)
{
    m_verseWords = true;
    m_verseWordsBible = 0x4F544852;  // 'OTHR'
    BuildModules({0, 1, 39});
    EXPECT_FALSE(ComparesVerseWords("\"faith hope\""));
    EXPECT_EQ(Search("\"faith hope\""), (Labels{"G3", "M2"}));
}

TEST_P(ConcordanceSearchTest, KeepsOnlyTheBooksOfTheRange)
{
    m_range.SetBook(1, false);
    EXPECT_EQ(Search("love"), (Labels{"G1", "G2", "G3", "G5", "M3"}));
    m_range.SetBook(0, false);
    m_range.SetBook(39, false);
    EXPECT_EQ(Search("love"), Labels{});
}

TEST_P(ConcordanceSearchTest, WithoutABiblePhrasesAreANDedWords)
{
    m_context.bible = nullptr;
    EXPECT_EQ(Search("\"hate love\""), (Labels{"G2", "E1", "E3", "M3"}));
}

TEST_P(ConcordanceSearchTest, ModulesThatAreNotOpenFindNothing)
{
    m_context.concordance = nullptr;
    EXPECT_EQ(Search("love"), Labels{});
    EXPECT_EQ(Search("H7225"), Labels{"M1"});
    m_context.strongsConcordance = nullptr;
    EXPECT_EQ(Search("H7225"), Labels{});
}

class PermutedBookOrderTest : public SearchFixture {};

TEST_F(PermutedBookOrderTest, ResultsFollowTheConcordancesBookOrder)
{
    BuildModules({39, 1, 0});
    EXPECT_EQ(Search("love"), (Labels{"M3", "E1", "E3", "G1", "G2", "G3", "G5"}));
    // Books the table does not list stay behind, ascending.
    BuildModules({1});
    EXPECT_EQ(Search("love"), (Labels{"E1", "E3", "G1", "G2", "G3", "G5", "M3"}));
}

}  // namespace
