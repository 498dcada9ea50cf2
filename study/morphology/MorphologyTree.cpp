// The Greek category tree: each part of speech as arrays of nodes, children before the
// parents that point at them, and the one walk that numbers them.
#include "study/morphology/MorphologyTree.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Builds a parent that points into the given array without copying it, so the array must live as
// long as the tree. The count comes from the array's type and cannot drift from its contents.
// Depth, rule index and descendant count stay zero until Number fills them in.
template <std::size_t N>
constexpr MorphologyNode Group(u16 code, const char* name, const std::array<MorphologyNode, N>& children)
{
    return {code, name, children.data(), static_cast<u16>(N), 0, 0, 0};
}

// A leaf without a code is reached by its position under its parent; FindMorphologyNode cannot
// find it from above.
constexpr MorphologyNode Leaf(const char* name, u16 code = 0) { return {code, name, nullptr, 0, 0, 0, 0}; }

// Case, gender and number recur under several parts, each time as categories of their own.
constexpr std::array<MorphologyNode, 5> Cases()
{
    return {Leaf("Nominative"), Leaf("Genitive"), Leaf("Dative"), Leaf("Accusative"), Leaf("Vocative")};
}
constexpr std::array<MorphologyNode, 3> Genders() { return {Leaf("Masculine"), Leaf("Feminine"), Leaf("Neuter")}; }
// Gives three consecutive codes: Numbers(1109) makes 1109, 1110 and 1111. The last is the dual,
// which kNeverMatchedCodes lists by code, so a changed start has to be carried over there.
constexpr std::array<MorphologyNode, 3> Numbers(u16 first)
{
    return {Leaf("Singular", first), Leaf("Plural", static_cast<u16>(first + 1)), Leaf("Dual", static_cast<u16>(first + 2))};
}
constexpr std::array<MorphologyNode, 3> Persons() { return {Leaf("1st"), Leaf("2nd"), Leaf("3rd")}; }
// The finite moods use this pair, without codes or a dual, in the order of the parser's kNumber2.
constexpr std::array<MorphologyNode, 2> TwoNumbers() { return {Leaf("Singular"), Leaf("Plural")}; }
constexpr std::array<MorphologyNode, 2> Degrees() { return {Leaf("Comparative"), Leaf("Superlative")}; }

// The order is a contract with the parser's tables, which select children by position: "NP" means
// child 1, the proper noun. Moving or inserting an entry also shifts the rule index of every node
// after it.
std::array nounCategories{Leaf("Simple Noun", 1102), Leaf("Proper Noun", 1103), Leaf("Noun Sacred", 1104),
                          Leaf("Noun Sacred Proper", 1105)};
std::array nounCases = Cases();
std::array nounGenders = Genders();
std::array nounNumbers = Numbers(1109);
// This part shows the numbering: the root has index 0, "Category" 1 with its leaves at 2 to 5,
// "Case" 6, "Gender" 12 and "Number" 16 with its leaves at 17 to 19. Verbs therefore start at 20.
std::array nouns{Group(1101, "Category", nounCategories), Group(1106, "Case", nounCases),
                 Group(1107, "Gender", nounGenders), Group(1108, "Number", nounNumbers)};

// The parser's tense table points here by position, with "P" for 0, "F" for 1 and "Z" for 6.
std::array tenses{Leaf("Present"),    Leaf("Future"),     Leaf("Imperfect"),     Leaf("Aorist"),
                  Leaf("Perfect"),    Leaf("Pluperfect"), Leaf("Future Perfect")};
std::array voices{Leaf("Active"), Leaf("Middle"), Leaf("Passive")};
std::array participleCases = Cases();
std::array participleGenders = Genders();
std::array participleNumbers = Numbers(1210);
// Rule indexes follow the order of the array, not the codes, so 1208 gets a lower index than 1207.
std::array participle{Group(1208, "Case", participleCases), Group(1207, "Gender", participleGenders),
                      Group(1209, "Number", participleNumbers)};
// Each mood has arrays of its own even though the names repeat. The walk writes an index into
// every node, so a shared array would keep only the numbers of its last visit.
std::array indicativePersons = Persons();
std::array indicativeNumbers = TwoNumbers();
std::array indicative{Group(1215, "Person", indicativePersons), Group(1216, "Number", indicativeNumbers)};
std::array subjunctivePersons = Persons();
std::array subjunctiveNumbers = TwoNumbers();
std::array subjunctive{Group(1218, "Person", subjunctivePersons), Group(1219, "Number", subjunctiveNumbers)};
std::array optativePersons = Persons();
std::array optativeNumbers = TwoNumbers();
std::array optative{Group(1221, "Person", optativePersons), Group(1222, "Number", optativeNumbers)};
std::array imperativePersons = Persons();
std::array imperativeNumbers = TwoNumbers();
std::array imperative{Group(1224, "Person", imperativePersons), Group(1225, "Number", imperativeNumbers)};
std::array otherMoods{Group(1214, "Indicative", indicative), Group(1217, "Subjunctive", subjunctive),
                      Group(1220, "Optative", optative), Group(1223, "Imperative", imperative),
                      Leaf("Infinitive", 1226)};
// The parser looks moods up by code from the verb root, so the grouping level 1213 needs no step
// in a tag.
std::array moods{Group(1205, "Participle Mood", participle), Group(1213, "Non Participle Moods", otherMoods)};
std::array verbs{Group(1201, "Tense", tenses), Group(1202, "Voice", voices), Group(1204, "Mood", moods)};

std::array adverbCategories{Leaf("Simple Adverb"),    Leaf("Proper"),           Leaf("Temporal"),
                            Leaf("Of Place"),         Leaf("Of Frequency"),     Leaf("Of Sequence"),
                            Leaf("Of Demonstration"), Leaf("Of Intensity"),     Leaf("Of Similarity")};
std::array adverbDegrees = Degrees();
std::array adverbs{Group(1501, "Category", adverbCategories), Group(1502, "Attributes", adverbDegrees)};

std::array adjectiveCategories{Leaf("Simple Adjective"), Leaf("Personal"), Leaf("Proper"),
                               Leaf("Verbal"),           Leaf("Ordinal"),  Leaf("Cardinal"),
                               Leaf("Numeral"),          Leaf("Indefinite"), Leaf("Demonstrative")};
std::array adjectiveDegrees = Degrees();
std::array adjectiveCases = Cases();
std::array adjectiveGenders = Genders();
std::array adjectiveNumbers = Numbers(1306);
// The degrees come second here but last in a tag. The parser finds each group by its code, so the
// two orders need not agree.
std::array adjectives{Group(1301, "Category", adjectiveCategories), Group(1302, "Attributes", adjectiveDegrees),
                      Group(1303, "Case", adjectiveCases), Group(1304, "Gender", adjectiveGenders),
                      Group(1305, "Number", adjectiveNumbers)};

std::array pronounCategories{Leaf("Demonstrative"),    Leaf("Personal"),    Leaf("Personal Intensive"),
                             Leaf("Relative Pronoun"), Leaf("Relative Indefinite"), Leaf("Reflexive"),
                             Leaf("Interrogative"),    Leaf("Indefinite"),  Leaf("Reciprocal"),
                             Leaf("Correlative")};
std::array pronounCases = Cases();
std::array pronounGenders = Genders();
std::array pronounNumbers = Numbers(1406);
std::array pronounPersons = Persons();
// "Number" precedes "Person" although its code is higher, and the rule indexes follow this order.
std::array pronouns{Group(1401, "Category", pronounCategories), Group(1402, "Case", pronounCases),
                    Group(1403, "Gender", pronounGenders), Group(1405, "Number", pronounNumbers),
                    Group(1404, "Person", pronounPersons)};

std::array coordinating{Leaf("Simple Coordinating"), Leaf("Continuative"), Leaf("Correlative"),
                        Leaf("Disjunctive"),         Leaf("Interrogative"), Leaf("Copulative"),
                        Leaf("Inferential"),         Leaf("Explanatory"),  Leaf("Adversative"),
                        Leaf("Imperatival")};
// Eleven children, the last of them at position 10, which "CONJS-U" selects.
std::array subordinating{Leaf("Simple Subordinating"), Leaf("Causal"),    Leaf("Conditional"), Leaf("Locational"),
                         Leaf("Equative"),             Leaf("Comparative"), Leaf("Resultative"), Leaf("Concessive"),
                         Leaf("Temporal"),             Leaf("Recitative"), Leaf("Purposive")};
std::array conjunctions{Group(1601, "Coordinating", coordinating), Group(1602, "Subordinating", subordinating)};

// Four children, at positions 0 to 3, for the codes "PREP-N", "PREP-G", "PREP-D" and "PREP-A".
std::array properPrepositions{Leaf("Governing a Nom"), Leaf("Governing a Gen"), Leaf("Governing a Dat"),
                              Leaf("Governing an Accus")};
std::array improperPrepositions{Leaf("Governing a Genitive"), Leaf("Governing a Dative")};
std::array prepositions{Group(1701, "Proper", properPrepositions), Group(1702, "Improper", improperPrepositions)};

// These hang directly under the root 1800, so the parser's particle table counts positions in this
// array, with plain "PRT" at 0.
std::array particles{Leaf("Simple Particle"),       Leaf("Negative"),
                     Leaf("Interrogative"),         Leaf("Hebrew words transliterated"),
                     Leaf("Aramaic words transliterated"), Leaf("Disjunctive Particle"),
                     Leaf("Alternating Particle"),  Leaf("Indefinite Particle"),
                     Leaf("Emphatic Particle"),     Leaf("Comparative Particle"),
                     Leaf("Hypothetical Particle"), Leaf("Contingient Particle")};

std::array articleCases = Cases();
std::array articleGenders = Genders();
std::array articleNumbers = Numbers(1904);
std::array articles{Group(1901, "Case", articleCases), Group(1902, "Gender", articleGenders),
                    Group(1903, "Number", articleNumbers)};

// Adverbs stand before adjectives despite their higher code, which puts their roots at rule
// indexes 83 and 97. The order also matters to a walk that stops at the first part that fits:
// "ADVN" can be read as an adjective too, as "AD", one skipped character and the case "N".
std::array roots{Group(1100, "Nouns", nouns),
                 Group(1200, "Verbs", verbs),
                 Group(1500, "Adverbs", adverbs),
                 Group(1300, "Adjectives", adjectives),
                 Group(1400, "Pronouns", pronouns),
                 Group(1600, "Conjunctions", conjunctions),
                 Group(1700, "Prepositions", prepositions),
                 Group(1800, "Particles", particles),
                 Group(1900, "Articles", articles),
                 Leaf("Interjections", 2000)};
static_assert(roots.size() == kMorphologyRootCount);

// Codes run from 1100 to 2000; the coded nodes are found through this table.
constexpr u16 kFirstCode = 1100, kLastCode = 2000;
// One slot for each number in the range, 901 in all, and null where no node has that code. Number
// fills it, so it is empty until the first call of MorphologyRoots.
const MorphologyNode* codedNodes[kLastCode - kFirstCode + 1] = {};

// The arrays are declared const in the nodes but are this file's own, so the numbering walk
// may write them.
void Number(const MorphologyNode* node, u8 depth, u16* next)
{
    auto* writable = const_cast<MorphologyNode*>(node);
    writable->depth = depth;
    // Taken before the children are visited, so a parent's index is directly followed by those of
    // its whole subtree. FindMorphologyNode relies on this.
    writable->ruleIndex = (*next)++;
    // Leaves with code 0 have to stay out, since subtracting the first code would give an index
    // outside the table.
    if (node->code >= kFirstCode && node->code <= kLastCode)
        codedNodes[node->code - kFirstCode] = node;
    for (u16 i = 0; i < node->childCount; ++i)
        Number(&node->children[i], static_cast<u8>(depth + 1), next);
    // By now the counter has passed the whole subtree. For the nouns it stands at 20, so 20 - 0 -
    // 1 gives 19 descendants; for a leaf the result is 0.
    writable->descendantCount = static_cast<u16>(*next - node->ruleIndex - 1);
}

// One counter runs through all ten roots, so the indexes are unique across the tree. It ends at
// 217, the node count the header declares.
u16 NumberTree()
{
    u16 next = 0;
    for (const MorphologyNode& root : roots)
        Number(&root, 0, &next);
    return next;
}

// The moods themselves, such as 1205 and 1214, and the roots of the parts are absent, so they
// count as having a style of their own although they have children.
constexpr u16 kGroupingCodes[] = {1101, 1106, 1107, 1108, 1201, 1202, 1203, 1204, 1207, 1208, 1209, 1213, 1215,
                                  1216, 1218, 1219, 1221, 1222, 1224, 1225, 1301, 1302, 1303, 1304, 1305, 1401,
                                  1402, 1403, 1404, 1405, 1501, 1502, 1601, 1602, 1701, 1702, 1901, 1902, 1903};
static_assert(std::size(kGroupingCodes) == 39);
// 1104 and 1105 are the sacred nouns. The others are the duals, each two above the start given to
// Numbers, as 1210 + 2 = 1212 for the participle.
constexpr u16 kNeverMatchedCodes[] = {1104, 1105, 1111, 1212, 1308, 1408, 1906};

}  // namespace

// The local static runs the walk on the first call, and the language makes callers on other
// threads wait until it is done. The result points at ten adjacent roots.
const MorphologyNode* MorphologyRoots()
{
    // Numbered once: the tree never changes while the program runs.
    [[maybe_unused]] static const u16 numbered = NumberTree();
    return roots.data();
}

// A node's subtree is the run of rule indexes after it.
const MorphologyNode* FindMorphologyNode(const MorphologyNode* node, u16 code)
{
    // The code table and the rule indexes compared below are filled by the numbering walk, so it
    // has to have run first.
    MorphologyRoots();
    if (!node)
        return nullptr;
    // Comes before the range check, so a node is returned for its own code even when that code is
    // 0.
    if (node->code == code)
        return node;
    // Keeps the subtraction below inside the table and turns away code 0.
    if (code < kFirstCode || code > kLastCode)
        return nullptr;
    const MorphologyNode* found = codedNodes[code - kFirstCode];
    // From the nouns, with index 0 and 19 descendants, 1107 at index 12 is found. From the verbs,
    // with index 20, the same code gives null because 12 lies before their run. The first
    // comparison is strict because the node itself was handled above.
    return found && found->ruleIndex > node->ruleIndex && found->ruleIndex <= node->ruleIndex + node->descendantCount
               ? found
               : nullptr;
}

// Reads the stored count without starting the walk, so the node must come from MorphologyRoots or
// FindMorphologyNode, which do. Null is not accepted.
u16 CountMorphologyDescendants(const MorphologyNode* node) { return node->descendantCount; }

// The list holds the exceptions, so 0 and codes that no node has also answer true.
bool MorphologyCodeHasOwnStyle(u16 code)
{
    return std::find(std::begin(kGroupingCodes), std::end(kGroupingCodes), code) == std::end(kGroupingCodes);
}

// Leaves without a code count as matchable. Among the noun numbers, 1109 and 1110 answer true and
// 1111, the dual, false.
bool MorphologyCodeIsMatchable(u16 code)
{
    return code == 0 ||
           std::find(std::begin(kNeverMatchedCodes), std::end(kNeverMatchedCodes), code) == std::end(kNeverMatchedCodes);
}
