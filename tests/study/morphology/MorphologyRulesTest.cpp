// The category tree's numbering, the rule bits and how the styles of several categories
// merge into one word style.
#include <gtest/gtest.h>

#include <string>

#include "MorphologyTestSupport.h"
#include "study/morphology/MorphologyStyle.h"

namespace {

// The expected numbers pin a parent-first count over the whole tree: Nouns is 0 and Verbs is 20,
// so the nouns and everything below them take 0 to 19. Depth starts at 0 for a root, which puts
// Verbs/Mood/Participle Mood/Number/Dual at 4. A node added or moved shifts the index of every
// node after it, and with it the bit and the style slot that belong to it.
TEST(MorphologyTree, RuleIndexesFollowTheDepthFirstWalk)
{
    struct Row {
        const char* path;
        u16 ruleIndex;
        u8 depth;
    };
    const Row rows[] = {
        {"Nouns", 0, 0},
        {"Nouns/Category/Noun Sacred Proper", 5, 2},
        {"Verbs", 20, 0},
        {"Verbs/Mood/Participle Mood/Number/Dual", 48, 4},
        {"Verbs/Mood/Non Participle Moods/Infinitive", 82, 3},
        {"Adverbs", 83, 0},
        {"Pronouns/Person/3rd", 154, 2},
        {"Particles/Contingient Particle", 200, 1},
        {"Articles", 201, 0},
        {"Interjections", 216, 0},
    };
    for (const Row& row : rows) {
        const MorphologyNode* node = NodeAt(row.path);
        ASSERT_NE(node, nullptr) << row.path;
        EXPECT_EQ(node->ruleIndex, row.ruleIndex) << row.path;
        EXPECT_EQ(node->depth, row.depth) << row.path;
    }
    // The descendants of a root do not include the root itself, so each root adds one more. The
    // sum must reach the constant that sizes the tree.
    u16 all = 0, withChildren = 0, grouping = 0;
    for (u16 i = 0; i < kMorphologyRootCount; ++i) {
        const MorphologyNode* root = &MorphologyRoots()[i];
        all = static_cast<u16>(all + 1 + CountMorphologyDescendants(root));
    }
    EXPECT_EQ(all, kMorphologyNodeCount);
    // Every node with children carries a code.
    for (u16 code = 1100; code <= 2000; ++code) {
        const MorphologyNode* node = nullptr;
        // The search stops at the first root that holds the code, so a code is counted once at
        // most. Codes the tree does not use leave node null and count for nothing.
        for (u16 i = 0; i < kMorphologyRootCount && !node; ++i)
            node = FindMorphologyNode(&MorphologyRoots()[i], code);
        if (node && node->childCount)
            ++withChildren;
        if (node && !MorphologyCodeHasOwnStyle(code))
            ++grouping;
    }
    EXPECT_EQ(withChildren, 52);
    EXPECT_EQ(grouping, 38);  // the list also names 1203, which the tree does not use
    EXPECT_FALSE(MorphologyCodeIsMatchable(1104));
    EXPECT_FALSE(MorphologyCodeIsMatchable(1906));
    EXPECT_TRUE(MorphologyCodeIsMatchable(0));
    EXPECT_EQ(FindMorphologyNode(NodeAt("Nouns"), 1200), nullptr);
}

// Rule n sits in byte n / 8 under the mask 0x80 >> (n % 8). Rule 0 gives 0x80 in byte 0, rule 9
// gives 0x40 in byte 1, and rule 216 gives 0x80 in byte 27. Saved bits depend on this order, so
// changing it would switch on other rules when they are loaded again.
TEST(MorphologyRules, BitsRoundTripMostSignificantFirst)
{
    RulesFixture fixture;
    fixture.rules.SetRule(0, true);
    fixture.rules.SetRule(9, true);
    fixture.rules.SetRule(216, true);
    fixture.rules.SetRule(300, true);  // beyond the bits: ignored
    u8 bits[GreekMorphologyRules::kRuleBitBytes] = {};
    fixture.rules.Save(bits);
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_EQ(bits[27], 0x80);
    fixture.rules.SetRule(9, false);
    EXPECT_FALSE(fixture.rules.IsRuleEnabled(9));
    EXPECT_FALSE(fixture.rules.IsRuleEnabled(300));
    // The bits were saved before rule 9 went off, so the second set still has it on. Rules 0 and 9
    // lie among the nouns and 216 is the interjections, which leaves nothing enabled under the
    // verbs.
    GreekMorphologyRules again;
    again.Load(bits, nullptr);
    EXPECT_TRUE(again.IsRuleEnabled(9));
    EXPECT_TRUE(again.IsAnyEnabled(NodeAt("Nouns")));
    EXPECT_FALSE(again.IsAnyEnabled(NodeAt("Verbs")));
    // Without bound styles every style reads as reset.
    EXPECT_TRUE(IsEmptyStyle(again.NodeStyle(NodeAt("Nouns"))));
}

// Each call starts from a default style, so whatever comes back was put there by the rules. Tests
// where the word brings colours of its own call MatchTag directly instead.
HighlightStyle Match(RulesFixture& fixture, const char* tag, u8* result)
{
    HighlightStyle word;
    *result = fixture.rules.MatchTag(tag, &word);
    return word;
}

TEST(MorphologyRules, NoRuleLeavesEveryWordAlone)
{
    RulesFixture fixture;
    for (const char* tag : {"N-NMS", "V-AAI-3S", "INJ", "junk"}) {
        // Starts at 1 so that the 0 expected below has to come from MatchTag.
        u8 result = 1;
        HighlightStyle word = Match(fixture, tag, &result);
        EXPECT_EQ(result, 0) << tag;
        EXPECT_TRUE(IsEmptyStyle(word)) << tag;
    }
}

TEST(MorphologyRules, StylesOfSeveralCategoriesMix)
{
    RulesFixture fixture;
    fixture.Enable(NodeAt("Verbs/Tense/Aorist"), 0x00FF0000);
    u8 result = 0;
    EXPECT_EQ(Match(fixture, "V-AAI-3S", &result).textColour, 0x00FF0000u);
    EXPECT_EQ(Match(fixture, "V-AAP-NMS", &result).textColour, 0x00FF0000u);
    HighlightStyle present = Match(fixture, "V-PAI-3S", &result);
    EXPECT_EQ(result, 1);  // the verbs have a rule on, this verb falls into none
    EXPECT_EQ(present.textColourPresent, 0);
    // The nouns have no rule on at all, so the result is 0 here, unlike the present verb above,
    // which also stays uncoloured but gives 1.
    EXPECT_EQ(Match(fixture, "N-NMS", &result).textColourPresent, 0);
    EXPECT_EQ(result, 0);

    fixture.Enable(NodeAt("Verbs/Voice/Passive"), 0x000000FF);
    // This verb is both aorist and passive, so two enabled categories meet. Each channel is halved
    // and added: red 0xFF becomes 0x7F, blue 0xFF becomes 0x7F, giving 0x7F007F, and the result is
    // marked as blended.
    HighlightStyle mixed = Match(fixture, "V-API-3S", &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mixed.textColour, 0x007F007Fu);
    EXPECT_EQ(mixed.blend, 1);
}

// The style of the root supplies what the matching category leaves unset. The aorist brings only a
// text colour, so the background and the underline still come from Verbs.
TEST(MorphologyRules, ThePartsStyleIsTheDefaultAndTheWordFillsTheRest)
{
    RulesFixture fixture;
    const MorphologyNode* verbs = NodeAt("Verbs");
    fixture.Enable(verbs, 0x00123456);
    StoredHighlightStyle& verbStyle = fixture.prefs.morphologyStyles[verbs->ruleIndex];
    verbStyle.hasBackgroundColour = 1;
    verbStyle.SetBackgroundColour(0x00EEEEEE);
    verbStyle.underlineStyle = 2;
    fixture.Enable(NodeAt("Verbs/Tense/Aorist"), 0x00FF0000);

    HighlightStyle word;
    word.lineColour = 0x00000080;
    ASSERT_EQ(fixture.rules.MatchTag("V-AAI-3S", &word), 1);
    EXPECT_EQ(word.textColour, 0x00FF0000u);  // the category's own colour wins over the default
    EXPECT_EQ(word.backgroundColour, 0x00EEEEEEu);
    EXPECT_EQ(word.lineKind, 2u);
    EXPECT_EQ(word.lineColourPresent, 0);
    EXPECT_EQ(word.lineColour, 0x00000080u);  // an underline without a colour takes the word's

    // Only the root: every verb that parses takes its style.
    fixture.rules.SetRule(NodeAt("Verbs/Tense/Aorist")->ruleIndex, false);
    HighlightStyle present;
    ASSERT_EQ(fixture.rules.MatchTag("V-PAI-3S", &present), 1);
    EXPECT_EQ(present.textColour, 0x00123456u);
    // The root's rule does not catch every tag that begins with V: this one fails to parse at its
    // mood, so it gets 0 and no style.
    EXPECT_EQ(fixture.rules.MatchTag("V-AAQ", &present), 0);
}

// The result tells that a part with a rule on read the tag, not that the word gained a style. A
// caller cannot take 1 to mean that something was coloured.
TEST(MorphologyRules, AnUnusedStyleGivesNothingEvenWithItsRuleOn)
{
    RulesFixture fixture;
    const MorphologyNode* aorist = NodeAt("Verbs/Tense/Aorist");
    fixture.Enable(aorist, 0x00FF0000);
    fixture.prefs.morphologyStyles[aorist->ruleIndex].use = 0;
    HighlightStyle word;
    EXPECT_EQ(fixture.rules.MatchTag("V-AAI-3S", &word), 1);
    EXPECT_TRUE(IsEmptyStyle(word));
}

// A tag's match is remembered, yet each word fills in its own colours, and a change of the
// rules or styles is seen at once.
TEST(MorphologyRules, ARememberedTagFollowsEachWordAndEveryChange)
{
    RulesFixture fixture;
    const MorphologyNode* aorist = NodeAt("Verbs/Tense/Aorist");
    fixture.Enable(aorist, 0x00FF0000);
    u8 result = 0;
    EXPECT_EQ(Match(fixture, "V-AAI-3S", &result).textColour, 0x00FF0000u);
    HighlightStyle word;
    word.backgroundColour = 0x00123456;
    ASSERT_EQ(fixture.rules.MatchTag("V-AAI-3S", &word), 1);
    EXPECT_EQ(word.textColour, 0x00FF0000u);
    EXPECT_EQ(word.backgroundColour, 0x00123456u) << "the second word's own background, not the first's";

    StoredHighlightStyle& style = fixture.prefs.morphologyStyles[aorist->ruleIndex];
    style.SetTextColour(0x000000FF);
    // The style was edited in place through the preferences, which the rules read but do not
    // watch. A remembered match would go on giving the old red until it is forgotten, either here
    // or by NotifyRulesListeners below. SetRule needs no such call after it.
    fixture.rules.ForgetMatches();
    EXPECT_EQ(Match(fixture, "V-AAI-3S", &result).textColour, 0x000000FFu);
    style.SetTextColour(0x0000FF00);
    fixture.rules.NotifyRulesListeners();
    EXPECT_EQ(Match(fixture, "V-AAI-3S", &result).textColour, 0x0000FF00u);
    fixture.rules.SetRule(aorist->ruleIndex, false);
    EXPECT_TRUE(IsEmptyStyle(Match(fixture, "V-AAI-3S", &result)));
    EXPECT_EQ(result, 0);

    // A word whose own style blends is matched afresh, as the part's rule would match it.
    fixture.rules.SetRule(aorist->ruleIndex, true);
    // Both words start with the same blending white, one going through MatchTag and the other
    // straight to the rule of the part. An answer remembered from a plain word would lack the
    // white that has to be mixed in, so the two must agree field by field.
    HighlightStyle blending, expected;
    blending.blend = expected.blend = 1;
    blending.textColourPresent = expected.textColourPresent = 1;
    blending.textColour = expected.textColour = 0x00FFFFFF;
    ASSERT_EQ(fixture.rules.MatchTag("V-AAI-3S", &blending), 1);
    ASSERT_TRUE(fixture.rules.ApplyRule(NodeAt("Verbs"), "V-AAI-3S", &expected));
    EXPECT_EQ(blending.textColour, expected.textColour);
    EXPECT_EQ(blending.textColourPresent, expected.textColourPresent);
    EXPECT_EQ(blending.backgroundColour, expected.backgroundColour);
    EXPECT_EQ(blending.lineKind, expected.lineKind);
    EXPECT_EQ(blending.blend, expected.blend);
}

// More tags than are remembered, tags that share their first letters and one longer than a
// remembered tag may be: each keeps its own answer.
TEST(MorphologyRules, ManyLongAndAlikeTagsKeepTheirOwnAnswers)
{
    RulesFixture fixture;
    fixture.Enable(NodeAt("Verbs/Tense/Aorist"), 0x00FF0000);
    const std::string aorist = "V-AAI-3S", present = "V-PAI-3S";
    const std::string longTag = aorist + std::string(40, 'X');  // no grammar reads the rest
    u8 result = 0;
    // The known tags are asked again at i = 0, 997, 1994 and so on up to 4985, between ever more
    // fillers. The second pass repeats fillers that thousands of others have followed, so an
    // answer pushed out must come back the same.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5000; ++i) {
            // Distinct tags that no part reads fill the remembered ones past their count.
            const std::string filler = "Q" + std::to_string(i);
            HighlightStyle none;
            EXPECT_EQ(fixture.rules.MatchTag(filler.c_str(), &none), 0) << filler;
            if (i % 997 == 0) {
                EXPECT_EQ(Match(fixture, aorist.c_str(), &result).textColour, 0x00FF0000u) << i;
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(IsEmptyStyle(Match(fixture, present.c_str(), &result))) << i;
                HighlightStyle fresh, remembered;
                // The long tag has 48 characters. It is asked twice in a row, and the second
                // answer must equal the first whether or not the tag was kept.
                const u8 direct = fixture.rules.MatchTag(longTag.c_str(), &fresh);
                EXPECT_EQ(fixture.rules.MatchTag(longTag.c_str(), &remembered), direct);
                EXPECT_EQ(remembered.textColour, fresh.textColour);
            }
        }
    }
}

// Each channel is halved before the addition, so the lost low bits do not come back: white mixed
// with itself gives 0xFE per channel, and 0x010203 with black gives 0, 1, 1.
TEST(MorphologyStyle, MixHalvesEachChannel)
{
    EXPECT_EQ(MixColours(0x00FF0000, 0x000000FF), 0x007F007Fu);
    EXPECT_EQ(MixColours(0x00FFFFFF, 0x00FFFFFF), 0x00FEFEFEu);
    EXPECT_EQ(MixColours(0x00010203, 0x00000000), 0x00000101u);
}

}  // namespace
