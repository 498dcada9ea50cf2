// Which part of speech reads a tag and which categories it selects, told by enabling one
// category at a time: a word is coloured exactly when the enabled category is one the tag
// selects, or the part of speech itself.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MorphologyTestSupport.h"
#include "study/morphology/MorphologyTagParsers.h"

namespace {

struct TagCase {
    const char* tag;
    const char* part;  // "" for a tag no part reads
    std::vector<std::string> categories;
};

const std::string kIndicative = "Verbs/Mood/Non Participle Moods/Indicative";
const std::string kParticiple = "Verbs/Mood/Participle Mood";

const TagCase kTags[] = {
    // Nouns: category, case, gender, number; the sacred categories and the dual are never read.
    {"N-NMS", "Nouns", {"Nouns/Category/Simple Noun", "Nouns/Case/Nominative", "Nouns/Gender/Masculine", "Nouns/Number/Singular"}},
    {"NP-GFS", "Nouns", {"Nouns/Category/Proper Noun", "Nouns/Case/Genitive", "Nouns/Gender/Feminine", "Nouns/Number/Singular"}},
    {"N-NSM", "", {}},
    {"NS-NMS", "", {}},
    {"N-NMD", "", {}},
    {"N-N", "Nouns", {"Nouns/Category/Simple Noun", "Nouns/Case/Nominative"}},
    // Verbs: tense, voice, then the mood with what it governs.
    {"V-AAI-3S", "Verbs", {"Verbs/Tense/Aorist", "Verbs/Voice/Active", kIndicative, kIndicative + "/Person/3rd", kIndicative + "/Number/Singular"}},
    {"V-2AAI-3S", "Verbs", {"Verbs/Tense/Aorist", "Verbs/Voice/Active", kIndicative, kIndicative + "/Person/3rd", kIndicative + "/Number/Singular"}},
    {"V-PXI-3S", "Verbs", {"Verbs/Tense/Present", kIndicative, kIndicative + "/Person/3rd", kIndicative + "/Number/Singular"}},
    {"V-PAP-NMS", "Verbs", {"Verbs/Tense/Present", "Verbs/Voice/Active", kParticiple, kParticiple + "/Case/Nominative", kParticiple + "/Gender/Masculine", kParticiple + "/Number/Singular"}},
    {"V-PAP-NMD", "", {}},
    {"V-AAN", "Verbs", {"Verbs/Tense/Aorist", "Verbs/Voice/Active", "Verbs/Mood/Non Participle Moods/Infinitive"}},
    {"V-FMS-1P", "Verbs", {"Verbs/Tense/Future", "Verbs/Voice/Middle", "Verbs/Mood/Non Participle Moods/Subjunctive", "Verbs/Mood/Non Participle Moods/Subjunctive/Person/1st", "Verbs/Mood/Non Participle Moods/Subjunctive/Number/Plural"}},
    {"V-RPO-2S", "Verbs", {"Verbs/Tense/Perfect", "Verbs/Voice/Passive", "Verbs/Mood/Non Participle Moods/Optative", "Verbs/Mood/Non Participle Moods/Optative/Person/2nd", "Verbs/Mood/Non Participle Moods/Optative/Number/Singular"}},
    {"V-IAM-2P", "Verbs", {"Verbs/Tense/Imperfect", "Verbs/Voice/Active", "Verbs/Mood/Non Participle Moods/Imperative", "Verbs/Mood/Non Participle Moods/Imperative/Person/2nd", "Verbs/Mood/Non Participle Moods/Imperative/Number/Plural"}},
    {"V-AAQ", "", {}},
    // Pronouns: a person only for a digit; a gender for the reflexive, no person, or the 3rd.
    {"P-1GS", "Pronouns", {"Pronouns/Category/Personal", "Pronouns/Person/1st", "Pronouns/Case/Genitive", "Pronouns/Number/Singular"}},
    {"F-3GMS", "Pronouns", {"Pronouns/Category/Reflexive", "Pronouns/Person/3rd", "Pronouns/Case/Genitive", "Pronouns/Gender/Masculine", "Pronouns/Number/Singular"}},
    {"F-3GSM", "", {}},
    {"D-NNS", "Pronouns", {"Pronouns/Category/Demonstrative", "Pronouns/Case/Nominative", "Pronouns/Gender/Neuter", "Pronouns/Number/Singular"}},
    // Adjectives and adverbs, with the degree suffix.
    {"A-NMS-S", "Adjectives", {"Adjectives/Category/Simple Adjective", "Adjectives/Case/Nominative", "Adjectives/Gender/Masculine", "Adjectives/Number/Singular", "Adjectives/Attributes/Superlative"}},
    {"ADVT-S", "Adverbs", {"Adverbs/Category/Temporal", "Adverbs/Attributes/Superlative"}},
    {"ADV", "Adverbs", {"Adverbs/Category/Simple Adverb"}},
    // The closed classes.
    {"T-NMS", "Articles", {"Articles/Case/Nominative", "Articles/Gender/Masculine", "Articles/Number/Singular"}},
    {"INJ", "Interjections", {}},
    {"PRT-N", "Particles", {"Particles/Negative"}},
    {"PRT", "Particles", {"Particles/Simple Particle"}},
    {"CONJ", "", {}},
    {"CONJC-F", "Conjunctions", {"Conjunctions/Coordinating/Continuative"}},
    {"CONJS", "Conjunctions", {"Conjunctions/Subordinating/Simple Subordinating"}},
    {"PREP-G", "Prepositions", {"Prepositions/Proper/Governing a Gen"}},
    {"IPREP-D", "Prepositions", {"Prepositions/Improper/Governing a Dative"}},
    // A fifth proper preposition the tree has no category for reads without one.
    {"PREP-X", "Prepositions", {}},
    // What follows the last field is not read, and a separator needs a character to skip.
    {"N-NMS-X", "Nouns", {"Nouns/Category/Simple Noun", "Nouns/Case/Nominative", "Nouns/Gender/Masculine", "Nouns/Number/Singular"}},
    {"V-AAI-3S-ATT", "Verbs", {"Verbs/Tense/Aorist", "Verbs/Voice/Active", kIndicative, kIndicative + "/Person/3rd", kIndicative + "/Number/Singular"}},
    {"INJX", "Interjections", {}},
    {"PRT-NI", "Particles", {"Particles/Negative"}},
    {"T", "", {}},
    {"", "", {}},
};

void CollectNodes(const MorphologyNode* nodes, u16 count, std::vector<const MorphologyNode*>* out)
{
    for (u16 i = 0; i < count; ++i) {
        out->push_back(&nodes[i]);
        CollectNodes(nodes[i].children, nodes[i].childCount, out);
    }
}

TEST(MorphologyTags, EachTagSelectsItsPartAndCategories)
{
    std::vector<const MorphologyNode*> nodes;
    CollectNodes(MorphologyRoots(), kMorphologyRootCount, &nodes);
    ASSERT_EQ(nodes.size(), kMorphologyNodeCount);
    RulesFixture fixture;
    for (const TagCase& row : kTags) {
        std::set<std::string> expected(row.categories.begin(), row.categories.end());
        for (const std::string& path : expected)
            ASSERT_NE(NodeAt(path), nullptr) << path;
        if (*row.part)
            expected.insert(row.part);
        for (const MorphologyNode* node : nodes) {
            fixture.DisableAll();
            fixture.Enable(node, 0x00FF0000);
            HighlightStyle word;
            fixture.rules.MatchTag(row.tag, &word);
            bool coloured = word.textColourPresent && word.textColour == 0x00FF0000;
            EXPECT_EQ(coloured, expected.count(PathOf(node)) == 1) << row.tag << " with " << PathOf(node);
        }
    }
}

TEST(MorphologyTags, OnlyTheFirstPartThatReadsTheTagDecides)
{
    // A "CONJC-F" tag is first tried as a pronoun of category "C" and fails at its gender.
    RulesFixture fixture;
    const MorphologyNode* roots = MorphologyRoots();
    for (u16 i = 0; i < kMorphologyRootCount; ++i) {
        bool accepted = ParseMorphologyTag(fixture.rules, &roots[i], GrammarOfPart(roots[i].code), "CONJC-F", nullptr, nullptr);
        EXPECT_EQ(accepted, std::string(roots[i].name) == "Conjunctions") << roots[i].name;
    }
    EXPECT_TRUE(GrammarOfPart(1234).empty());
}

TEST(MorphologyTags, LongOrUnendedTextIsNoTag)
{
    RulesFixture fixture;
    fixture.Enable(NodeAt("Nouns"), 0x00FF0000);
    std::string longTag = "N-NMS" + std::string(200, 'S');
    HighlightStyle word;
    EXPECT_EQ(fixture.rules.MatchTag(longTag.c_str(), &word), 0);
    EXPECT_EQ(word.textColourPresent, 0);
    EXPECT_EQ(fixture.rules.MatchTag(nullptr, &word), 0);
}

}  // namespace
