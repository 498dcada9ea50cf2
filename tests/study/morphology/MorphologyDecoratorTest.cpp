// The morphology decorator over the Greek rules, which keeps each word's answer by its codes:
// every word gets what asking the rules afresh gives it, its own colours blended in where a
// later code blends, and a change of the rules or styles is seen at the next word.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "MorphologyTestSupport.h"
#include "content/formatters/DecoratorHost.h"
#include "content/formatters/MorphologyDecorator.h"

namespace {

// The Greek rules as the decorator reaches them, counting the codes asked; without the
// stamp, nothing they answer may be kept.
class CountedRules : public MorphologyRules {
public:
    CountedRules(GreekMorphologyRules& rules, bool stamped) : m_rules(rules), m_stamped(stamped) {}
    u8 MatchTag(const char* code, HighlightStyle* io) override
    {
        ++asked;
        return m_rules.MatchTag(code, io);
    }
    u32 AnswersStamp() const override { return m_stamped ? m_rules.AnswersStamp() : 0; }

    int asked = 0;

private:
    GreekMorphologyRules& m_rules;
    bool m_stamped;
};

class RulesHost : public CDecoratorHost {
public:
    bool IsGreekHighlightingOn() const override { return true; }
    MorphologyRules* GetGreekRules() const override { return rules; }
    MorphologyRules* rules = nullptr;
};

struct Word {
    const char* codes;
    bool blends;  // a later code blends into the first one's style
};

// Nouns in the genitive red on grey, aorist verbs blue and underlined, passive verbs green:
// a nominative noun or a present verb falls into no enabled category of its part.
const Word kWords[] = {
    {"{N-GFS}", false},   {"{N-NMS}", false},   {"{V-AAI-3S}", false},         {"{V-API-3S}", false},
    {"{INJ}", false},     {"{XYZ}{N-GFS}", false}, {"{N-GFS}{INJ}", false},   {"{N-GFS", false},
    {"{V-AAI-3S}{N-GFS}", true}, {"{N-NMS}{V-AAI-3S}", true},
};

TextAttributes Attributes(u32 text, u8 textLevel, u32 back, u8 backLevel, u32 flags)
{
    TextAttributes a{};
    a.entries[0] = {text, textLevel};
    a.entries[1] = {back, backLevel};
    a.entries[2] = {0x222222, textLevel};
    a.length = 1;
    a.flags = flags;
    return a;
}

// As the view hands a piece over: already coloured by a decorator of higher priority, with
// its fills; plain; coloured at the morphology decorator's own priority, so that colours blend.
const TextAttributes kPieces[] = {
    Attributes(0x111111, 3, 0xEEEEEE, 3, kAttrFillBox | kAttrFillGap),
    Attributes(0x000000, 0, 0xFFFFFF, 0, 0),
    Attributes(0x00AA00, 2, 0x0000AA, 2, kAttrFillLineEnd),
};

class MorphologyDecoratorTest : public ::testing::Test {
protected:
    MorphologyDecoratorTest()
    {
        fixture.Enable(NodeAt("Nouns/Case/Genitive"), 0xFF0000);
        StoredHighlightStyle& genitive = Style("Nouns/Case/Genitive");
        genitive.hasBackgroundColour = 1;
        genitive.SetBackgroundColour(0x808080);
        fixture.Enable(NodeAt("Verbs/Tense/Aorist"), 0x0000FF);
        Style("Verbs/Tense/Aorist").underlineStyle = 2;
        fixture.Enable(NodeAt("Verbs/Voice/Passive"), 0x00FF00);
        fixture.rules.ForgetMatches();
        g_pDecoratorHost = &host;
    }
    ~MorphologyDecoratorTest() override { g_pDecoratorHost = nullptr; }

    StoredHighlightStyle& Style(const char* path) { return fixture.prefs.morphologyStyles[NodeAt(path)->ruleIndex]; }

    TextAttributes Decorate(CMorphologyDecorator& decorator, CountedRules& rules, const Word& word,
                            const TextAttributes& piece)
    {
        host.rules = &rules;
        const std::string text = std::string("w$l") + word.codes + "$<";
        TextAttributes a = piece;
        decorator.DecorateWord(reinterpret_cast<const u8*>(text.c_str()), 0, 1, 10, &a);
        return a;
    }

    // Every word on every piece, once by the decorator that keeps answers and once by one
    // that asks afresh: the same attributes each time.
    void ExpectKeptAnswersAsFresh(const char* when)
    {
        for (const TextAttributes& piece : kPieces) {
            for (const Word& word : kWords) {
                const TextAttributes kept = Decorate(keeping, keptRules, word, piece);
                const TextAttributes fresh = Decorate(asking, freshRules, word, piece);
                const std::string what = std::string(when) + ", " + word.codes + " on a piece of level " +
                                         std::to_string(piece.entries[0].level);
                for (int i = 0; i < 8; ++i) {
                    EXPECT_EQ(kept.entries[i].colour, fresh.entries[i].colour) << what << ", entry " << i;
                    EXPECT_EQ(kept.entries[i].level, fresh.entries[i].level) << what << ", entry " << i;
                }
                EXPECT_EQ(kept.length, fresh.length) << what;
                EXPECT_EQ(kept.flags, fresh.flags) << what;
            }
        }
    }

    RulesFixture fixture;
    RulesHost host;
    CountedRules keptRules{fixture.rules, true};
    CountedRules freshRules{fixture.rules, false};
    CMorphologyDecorator keeping;
    CMorphologyDecorator asking;
};

TEST_F(MorphologyDecoratorTest, KeptAnswersAreWhatTheRulesGiveEachWord)
{
    ExpectKeptAnswersAsFresh("first seen");
    // Seen again, only the words whose later codes blend in their own colours are asked.
    keptRules.asked = 0;
    ExpectKeptAnswersAsFresh("seen again");
    int blendingCodes = 0;
    for (const Word& word : kWords)
        blendingCodes += word.blends ? 2 : 0;
    EXPECT_EQ(keptRules.asked, blendingCodes * static_cast<int>(std::size(kPieces)));
}

TEST_F(MorphologyDecoratorTest, ARuleOrStyleChangeIsSeenAtTheNextWord)
{
    const Word genitive{"{N-GFS}", false};
    ExpectKeptAnswersAsFresh("before the change");
    EXPECT_EQ(Decorate(keeping, keptRules, genitive, kPieces[1]).entries[0].colour, 0xFF0000u);

    // The rule form's way: the style changed in place, then the remembered matches forgotten.
    Style("Nouns/Case/Genitive").SetTextColour(0x00FFFF);
    fixture.rules.NotifyRulesListeners();
    EXPECT_EQ(Decorate(keeping, keptRules, genitive, kPieces[1]).entries[0].colour, 0x00FFFFu);
    ExpectKeptAnswersAsFresh("after a style change");

    fixture.rules.SetRule(NodeAt("Verbs/Tense/Aorist")->ruleIndex, false);
    ExpectKeptAnswersAsFresh("after a rule went off");
    fixture.rules.SetRule(NodeAt("Nouns")->ruleIndex, true);
    ExpectKeptAnswersAsFresh("after a rule came on");
}

}  // namespace
