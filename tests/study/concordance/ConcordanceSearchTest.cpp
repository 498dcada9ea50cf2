// The evaluation of expressions over the fixture's Bible and concordances.
#include <gtest/gtest.h>

#include "SearchFixture.h"

namespace {

using Labels = std::vector<std::string>;

class ConcordanceSearchTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        BuildModules({0, 1, 39});
    }
};

TEST_F(ConcordanceSearchTest, FindsWhatTheExpressionDescribes)
{
    const struct {
        const char* expression;
        Labels found;
    } cases[] = {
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
        // A negative phrase is checked on the verses both sides share.
        {"love !\"perfect love\"", {"G1", "G2", "G3", "G5", "E1", "M3"}},
        // Strong's numbers come from the Strong's concordance.
        {"H7225", {"M1"}},
        {"h7225 faith", {"M1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(c.expression), c.found) << c.expression;
}

TEST_F(ConcordanceSearchTest, KeepsOnlyTheBooksOfTheRange)
{
    m_range.SetBook(1, false);
    EXPECT_EQ(Search("love"), (Labels{"G1", "G2", "G3", "G5", "M3"}));
    m_range.SetBook(0, false);
    m_range.SetBook(39, false);
    EXPECT_EQ(Search("love"), Labels{});
}

TEST_F(ConcordanceSearchTest, WithoutABiblePhrasesAreANDedWords)
{
    m_context.bible = nullptr;
    EXPECT_EQ(Search("\"hate love\""), (Labels{"G2", "E1", "E3", "M3"}));
}

TEST_F(ConcordanceSearchTest, ModulesThatAreNotOpenFindNothing)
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
