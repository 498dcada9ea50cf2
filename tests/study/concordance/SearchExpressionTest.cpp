// The parse of search expressions into positive and negative terms with their phrase
// groups, and the expansion of alternatives, as one table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "study/concordance/SearchExpression.h"

namespace {

// A term as "form1|form2:group"; forms joined by '|', the group after the colon.
std::vector<std::string> Describe(const SearchTermList& list)
{
    std::vector<std::string> out;
    for (i32 t = 0; t < list.count; ++t) {
        std::string text;
        for (const char* form = list.terms[t].forms; *form; form += std::strlen(form) + 1)
            text += (text.empty() ? "" : "|") + std::string(form);
        out.push_back(text + ":" + std::to_string(list.terms[t].phraseGroup));
    }
    return out;
}

struct ParseCase {
    const char* expression;
    std::vector<std::string> positive;
    std::vector<std::string> negative;
    bool positivePhrase;
    bool negativePhrase;
};

TEST(SearchExpressionTest, ParsesTermsPolarityAndPhrases)
{
    const ParseCase cases[] = {
        // Words are ANDed terms; case is kept for the look-up to normalise.
        {"love", {"love:0"}, {}, false, false},
        {"LOVE hate", {"LOVE:0", "hate:0"}, {}, false, false},
        // Alternatives; a bar alone is a term without forms; an empty first alternative ends the walk.
        {"love|hate", {"love|hate:0"}, {}, false, false},
        {"love | hate", {"love:0", ":0", "hate:0"}, {}, false, false},
        {"|love", {":0"}, {}, false, false},
        {"love||hate", {"love:0"}, {}, false, false},
        // Not marks act on the next term only; two cancel.
        {"love !hate", {"love:0"}, {"hate:0"}, false, false},
        {"love !hate !fear", {"love:0"}, {"hate:0", "fear:0"}, false, false},
        {"love !!hate", {"love:0", "hate:0"}, {}, false, false},
        {"!hate", {}, {"hate:0"}, false, false},
        // Phrases, their groups, and the one-word "phrase" that is a plain term.
        {"\"a b c\" d", {"a:1", "b:1", "c:1", "d:0"}, {}, true, false},
        {"\"a\" b", {"a:0", "b:0"}, {}, false, false},
        {"\"a", {"a:1"}, {}, true, false},
        {"\"a b", {"a:1", "b:1"}, {}, true, false},
        {"\"\" \"a b\"", {"a:2", "b:2"}, {}, true, false},
        // A not mark in a phrase does nothing; before it, it makes the phrase negative.
        {"\"a !b\"", {"a:1", "b:1"}, {}, true, false},
        {"!\"a b\" c", {"c:0"}, {"a:1", "b:1"}, false, true},
        // Punctuation separates; bytes above 127 are no letters without a Bible.
        {"faith,hope.", {"faith:0", "hope:0"}, {}, false, false},
        {"caf\xe9", {"caf:0"}, {}, false, false},
        // A key number in brackets right behind a word belongs to its term, nowhere else.
        {"lord(2) said", {"lord(2):0", "said:0"}, {}, false, false},
        {"!lord(12)", {}, {"lord(12):0"}, false, false},
        {"lord (2) (3)x", {"lord:0", "2:0", "3:0", "x:0"}, {}, false, false},
        {"lord(2)(3) lord() lord(x)", {"lord(2):0", "3:0", "lord:0", "lord:0", "x:0"}, {}, false, false},
    };
    for (const ParseCase& c : cases) {
        SearchTermList positive, negative;
        ASSERT_TRUE(ParseSearchExpression(c.expression, &positive, &negative, nullptr, nullptr)) << c.expression;
        EXPECT_EQ(Describe(positive), c.positive) << c.expression;
        EXPECT_EQ(Describe(negative), c.negative) << c.expression;
        EXPECT_EQ(positive.hasPhrase != 0, c.positivePhrase) << c.expression;
        EXPECT_EQ(negative.hasPhrase != 0, c.negativePhrase) << c.expression;
    }
}

TEST(SearchExpressionTest, TheTenthPhraseIsPlainTerms)
{
    std::string expression;
    for (int p = 1; p <= 10; ++p)
        expression += "\"a" + std::to_string(p) + " b" + std::to_string(p) + "\" ";
    SearchTermList positive, negative;
    ASSERT_TRUE(ParseSearchExpression(expression.c_str(), &positive, &negative, nullptr, nullptr));
    ASSERT_EQ(positive.count, 20);
    EXPECT_EQ(positive.terms[16].phraseGroup, 9);
    EXPECT_EQ(positive.terms[17].phraseGroup, 9);
    EXPECT_EQ(positive.terms[18].phraseGroup, 0);
    EXPECT_EQ(positive.terms[19].phraseGroup, 0);
}

TEST(SearchExpressionTest, AnExpressionWithoutTermsChangesNothing)
{
    SearchTermList positive, negative;
    ASSERT_TRUE(ParseSearchExpression("love", &positive, &negative, nullptr, nullptr));
    for (const char* empty : {"", "  !! \"\" ,.", "\xff\x80"}) {
        EXPECT_FALSE(ParseSearchExpression(empty, &positive, &negative, nullptr, nullptr));
        EXPECT_EQ(Describe(positive), std::vector<std::string>{"love:0"});
    }
    // A later search of negative terms alone leaves no positive terms behind.
    ASSERT_TRUE(ParseSearchExpression("!hate", &positive, &negative, nullptr, nullptr));
    EXPECT_EQ(positive.count, 0);
}

TEST(SearchExpressionTest, WordStartsWithAnyMatchesWholeWordsFolded)
{
    const char forms[] = "love\0loved\0";
    const WordCharTable letters = MakeWordCharTable(nullptr);
    EXPECT_TRUE(WordStartsWithAny(letters, forms, "Love one another"));
    EXPECT_TRUE(WordStartsWithAny(letters, forms, "LOVED."));
    EXPECT_TRUE(WordStartsWithAny(letters, forms, "love"));
    EXPECT_FALSE(WordStartsWithAny(letters, forms, "lovely"));
    EXPECT_FALSE(WordStartsWithAny(letters, forms, "lov"));
    // A numbered key stands for its word, however the text spells it.
    const char numbered[] = "lord(2)\0";
    u32 matched = 0;
    EXPECT_TRUE(WordStartsWithAny(letters, numbered, "LORD said", &matched));
    EXPECT_EQ(matched, 4u);
    EXPECT_TRUE(WordStartsWithAny(letters, numbered, "Lord"));
    EXPECT_FALSE(WordStartsWithAny(letters, numbered, "lords"));
}

TEST(SearchExpressionTest, AFormsWordLeavesOutItsKeyNumber)
{
    const std::pair<const char*, u32> cases[] = {
        {"lord(2)", 4}, {"lord(12)", 4}, {"lord", 4}, {"(2)", 3}, {"lord()", 6}, {"lord(x)", 7}, {"lord(2)s", 8}, {"", 0},
    };
    for (const auto& [form, length] : cases)
        EXPECT_EQ(FormWordLength(form), length) << form;
}

}  // namespace
