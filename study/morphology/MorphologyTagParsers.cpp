// The code tables and grammars of the parts of speech, and the one reader that walks them.
#include "study/morphology/MorphologyTagParsers.h"

#include <cstring>

#include "study/morphology/GreekMorphologyRules.h"
#include "study/morphology/MorphologyStyle.h"

namespace {

// Shared sub-parser tables.
constexpr MorphologyCode kCase[] = {{"N", 0}, {"G", 1}, {"D", 2}, {"A", 3}, {"V", 4}};
constexpr MorphologyCode kGender[] = {{"M", 0}, {"F", 1}, {"N", 2}};
// The codes' numbers are positions among a category's children, so this table fits a child array
// ordered singular, plural, dual. Reordering the children in the tree would silently make "P"
// select something else.
constexpr MorphologyCode kNumber3[] = {{"S", 0}, {"P", 1}, {"D", 2}};
constexpr MorphologyCode kNumber2[] = {{"S", 0}, {"P", 1}};
constexpr MorphologyCode kPerson[] = {{"1", 0}, {"2", 1}, {"3", 2}};
constexpr MorphologyCode kDegree[] = {{"C", 0}, {"S", 1}};

// Longer codes stand before their prefixes: the first match wins.
constexpr MorphologyCode kNounCategory[] = {{"NSP", 3}, {"NS", 2}, {"NP", 1}, {"N", 0}};
// Several codes may lead to one child: "1A", "2A" and "A" all give child 3, the aorist, and "1R",
// "2R" and "R" all give child 4, the perfect.
constexpr MorphologyCode kTense[] = {{"1A", 3}, {"2A", 3}, {"1R", 4}, {"2R", 4}, {"A", 3}, {"I", 2},
                                     {"P", 0},  {"R", 4},  {"L", 5},  {"Z", 6},  {"F", 1}};
constexpr MorphologyCode kVoice[] = {{"A", 0}, {"M", 1}, {"P", 2}};
// Plain "ADV" stands last because it is a prefix of the rest: placed first, it would match "ADVT"
// and leave the "T" unread.
constexpr MorphologyCode kAdverbCategory[] = {{"ADVP", 1}, {"ADVT", 2}, {"ADVL", 3}, {"ADVF", 4}, {"ADVN", 5},
                                              {"ADVD", 6}, {"ADVI", 7}, {"ADVS", 8}, {"ADV", 0}};
constexpr MorphologyCode kAdjectiveCategory[] = {{"AP", 2}, {"AV", 3}, {"AO", 4}, {"AC", 5}, {"AN", 6},
                                                 {"AX", 7}, {"AD", 8}, {"A", 0},  {"S", 1}};
// "PI" and "RI" must come before "P" and "R". Otherwise "PI-NMS" would match as "P", the separator
// step would swallow the "I", and the case step would fail on "-".
constexpr MorphologyCode kPronounCategory[] = {{"PI", 2}, {"RI", 4}, {"D", 0}, {"P", 1}, {"R", 3},
                                               {"F", 5},  {"I", 6},  {"X", 7}, {"C", 8}, {"K", 9}};
constexpr MorphologyCode kCoordinating[] = {{"CONJC-F", 1}, {"CONJC-C", 2}, {"CONJC-D", 3}, {"CONJC-W", 4},
                                            {"CONJC-A", 5}, {"CONJC-I", 6}, {"CONJC-X", 7}, {"CONJC-V", 8},
                                            {"CONJC-G", 9}, {"CONJC", 0}};
constexpr MorphologyCode kSubordinating[] = {{"CONJS-B", 1}, {"CONJS-S", 2}, {"CONJS-L", 3},  {"CONJS-E", 4},
                                             {"CONJS-P", 5}, {"CONJS-N", 6}, {"CONJS-Q", 7},  {"CONJS-T", 8},
                                             {"CONJS-R", 9}, {"CONJS-U", 10}, {"CONJS", 0}};
// "PREP-X" names a fifth child that "Proper" does not have: it reads with no category.
constexpr MorphologyCode kProperPreposition[] = {{"PREP-N", 0}, {"PREP-G", 1}, {"PREP-D", 2}, {"PREP-A", 3},
                                                 {"PREP-X", 4}};
constexpr MorphologyCode kImproperPreposition[] = {{"IPREP-G", 0}, {"IPREP-D", 1}};
constexpr MorphologyCode kParticle[] = {{"PRT-N", 1}, {"PRT-I", 2},  {"PRT-H", 3}, {"PRT-A", 4},
                                        {"PRT-D", 5}, {"PRT-L", 6},  {"PRT-Q", 7}, {"PRT-M", 8},
                                        {"PRT-C", 9}, {"PRT-U", 10}, {"PRT-G", 11}, {"PRT", 0}};
// A one-entry table serves two readers: the letter step compares its code with the tag, and
// MayStartPart takes its first character for the quick test.
constexpr MorphologyCode kVerbLetter[] = {{"V", 0}};
constexpr MorphologyCode kArticleLetter[] = {{"T", 0}};
constexpr MorphologyCode kInterjection[] = {{"INJ", 0}};

using K = TagStepKind;

// "N-NMS" reads as category 0, a separator, then case 0, gender 0 and number 0. That gives four
// styles, since the separator adds none.
constexpr TagStep kNoun[] = {{K::code, 1101, kNounCategory}, {K::skip, 0, {}}, {K::code, 1106, kCase},
                             {K::code, 1107, kGender},       {K::code, 1108, kNumber3}};
// "V-PAI-3S" gives three styles: one for the tense, one for the voice, and one for the mood merged
// with its person and number.
constexpr TagStep kVerb[] = {{K::letter, 0, kVerbLetter}, {K::skip, 0, {}},       {K::code, 1201, kTense},
                             {K::voice, 1202, kVoice},    {K::mood, 0, {}}};
// No separator step stands between the two, because the degree step consumes its own "-".
constexpr TagStep kAdverb[] = {{K::code, 1501, kAdverbCategory}, {K::degree, 1502, kDegree}};
constexpr TagStep kAdjective[] = {{K::code, 1301, kAdjectiveCategory}, {K::skip, 0, {}},
                                  {K::code, 1303, kCase},              {K::code, 1304, kGender},
                                  {K::code, 1305, kNumber3},           {K::degree, 1302, kDegree}};
// The person step must run before the gender step, since it decides whether a gender is read at
// all.
constexpr TagStep kPronoun[] = {{K::code, 1401, kPronounCategory}, {K::skip, 0, {}},         {K::person, 1404, kPerson},
                                {K::code, 1402, kCase},            {K::gender, 1403, kGender}, {K::code, 1405, kNumber3}};
constexpr TagStep kConjunction[] = {{K::codeOrElse, 1601, kCoordinating, 1602, kSubordinating}};
constexpr TagStep kPreposition[] = {{K::codeOrElse, 1701, kProperPreposition, 1702, kImproperPreposition}};
// 1800 is the root of the part itself, so the table's numbers select direct children of the root,
// with no category group between them.
constexpr TagStep kParticles[] = {{K::code, 1800, kParticle}};
// The separator may not be missing: a bare "T" fails, while "T-" is accepted and gives no style.
constexpr TagStep kArticle[] = {{K::letter, 0, kArticleLetter}, {K::skip, 0, {}, 0, {}, false},
                                {K::code, 1901, kCase},         {K::code, 1902, kGender},
                                {K::code, 1903, kNumber3}};
constexpr TagStep kInterjections[] = {{K::self, 0, kInterjection}};

// Tags are short; a longer text is no tag.
constexpr u16 kLongestTag = 64;

// What the mood step needs of a mood other than the participle.
struct MoodNodes {
    char letter;
    // Zero where the mood governs no person or number; Node turns it into null and
    // ReadPersonAndNumber then skips that field.
    u16 mood, person, number;
};
constexpr MoodNodes kMoods[] = {
    {'I', 1214, 1215, 1216}, {'M', 1223, 1224, 1225}, {'N', 1226, 0, 0}, {'O', 1220, 1221, 1222}, {'S', 1217, 1218, 1219}};
constexpr u16 kParticiple = 1205;

// The cursor over one tag, and where the styles of the steps go.
class TagReader {
public:
    // The reader keeps references and pointers to what it is given, so the arguments must outlive
    // it. A list may be passed only together with a word style, because the fallbacks dereference
    // the word whenever there is a list.
    TagReader(const GreekMorphologyRules& rules, const MorphologyNode* root, const char* tag, u16 length,
              const HighlightStyle* word, GrowArray<HighlightStyle>* list)
        : m_rules(rules), m_root(root), m_tag(tag), m_length(length), m_word(word), m_list(list)
    {
    }

    // Runs the steps in order from one shared cursor. A tag that stops early still belongs to the
    // part, as "N-N" does with a category and a case. Styles appended before a failing step stay
    // in the list, so a false result does not mean the list is unchanged.
    bool Read(PartGrammar grammar)
    {
        for (std::size_t i = 0; i < grammar.size(); ++i) {
            // The first step has no such way out, so at least one code of the part has to match.
            if (i > 0 && grammar[i].mayEndBefore && AtEnd())
                return true;
            if (!Step(grammar[i]))
                return false;
        }
        // Tagged texts carry suffixes after the fields a part reads; they do not decide.
        return true;
    }

private:
    bool AtEnd() const { return m_at >= m_length; }
    // The zero at the end equals no code letter, so callers can compare without testing for the
    // end first.
    char Current() const { return AtEnd() ? '\0' : m_tag[m_at]; }
    const MorphologyNode* Node(u16 code) const { return code ? FindMorphologyNode(m_root, code) : nullptr; }

    bool Step(const TagStep& step)
    {
        switch (step.kind) {
        case K::letter:
            return Letter(step.table);
        case K::skip:
            return Skip();
        case K::code:
            return Code(Node(step.node), step.table);
        case K::codeOrElse:
            // A failed Code leaves the cursor where it was, so the second table is tried from the
            // same character. "CONJS-R" fails the coordinating table and then matches child 9 of
            // the subordinating one.
            return Code(Node(step.node), step.table) || (m_length > 0 && Code(Node(step.elseNode), step.elseTable));
        case K::voice:
            // "V-PXI" has no voice category, but its "X" still has to be consumed or the mood step
            // would see it.
            return Code(Node(step.node), step.table) || Unnamed('X');
        case K::person:
            return Person(step);
        case K::gender:
            // When the person step ruled the gender out, this succeeds without moving, and the
            // number step reads the next character.
            return !m_pronounGender || Code(Node(step.node), step.table);
        case K::degree:
            // A "-" followed by anything but "C" or "S" belongs to a suffix: it is left unread and
            // the step succeeds. The length test comes before the look at the second character.
            if (Current() != '-' || m_at + 1 >= m_length || (m_tag[m_at + 1] != 'C' && m_tag[m_at + 1] != 'S'))
                return true;
            ++m_at;
            return Code(Node(step.node), step.table);
        case K::mood:
            return Mood();
        case K::self:
            if (!Letter(step.table))
                return false;
            CollectCategory(m_root);
            return true;
        }
        return false;
    }

    // Compares the first entry of the table alone, so a table for this step needs just one. The
    // cursor moves past the whole code, three characters for "INJ", and stays put on a mismatch.
    bool Letter(MorphologyCodeTable table)
    {
        u16 length = static_cast<u16>(strnlen(table[0].code, sizeof table[0].code));
        if (std::strncmp(m_tag + m_at, table[0].code, length) != 0)
            return false;
        m_at = static_cast<u16>(m_at + length);
        return true;
    }

    // Takes whatever character stands there and does not insist on "-"; it fails only at the end
    // of the tag.
    bool Skip()
    {
        if (AtEnd())
            return false;
        ++m_at;
        return true;
    }

    // Matches the table at the cursor and collects the resulting style. Cursor and list change
    // only after a match, which is what lets Step try an alternative after a failure.
    bool Code(const MorphologyNode* parent, MorphologyCodeTable table)
    {
        u16 length = 0;
        // Starts as the word's own style, so a match that leaves it untouched collects the word's
        // style.
        HighlightStyle style = m_word ? *m_word : HighlightStyle{};
        if (!MatchMorphologyCode(m_rules, m_tag + m_at, parent, table, &length, m_word ? &style : nullptr))
            return false;
        m_at = static_cast<u16>(m_at + length);
        Collect(style);
        return true;
    }

    // A character read as part of the tag without a category of its own.
    bool Unnamed(char letter)
    {
        if (Current() != letter)
            return false;
        ++m_at;
        // A list implies a word style, so this test also guards the dereference.
        if (m_list)
            Collect(*m_word);
        return true;
    }

    // Both choices are made here, before either is read: a person only for a digit, a
    // gender for the reflexive, without a person, or after the 3rd person.
    bool Person(const TagStep& step)
    {
        char at = Current();
        bool digit = at >= '1' && at <= '3';
        // In "P-1NS" the "1" turns the gender off and "S" is read as the number. "P-3AMS" has a
        // gender after its 3rd person, and "F-1AMS" has one because it is reflexive.
        m_pronounGender = m_tag[0] == 'F' || !digit || at == '3';
        return !digit || Code(Node(step.node), step.table);
    }

    // The mood and what follows it make one style: the steps' styles merged over the
    // mood's own.
    bool Mood()
    {
        const MorphologyNode* mood = nullptr;
        const MorphologyNode* person = nullptr;
        const MorphologyNode* number = nullptr;
        // The participle is kept out of kMoods because case, gender and number follow it instead
        // of person and number.
        bool participle = Current() == 'P';
        if (participle) {
            mood = Node(kParticiple);
        } else {
            for (const MoodNodes& entry : kMoods) {
                if (entry.letter == Current()) {
                    mood = Node(entry.mood);
                    person = Node(entry.person);
                    number = Node(entry.number);
                }
            }
            if (!mood)
                return false;
        }
        ++m_at;
        HighlightStyle moodStyle = m_rules.NodeStyle(mood);
        // The tag ends at the mood letter, as in "V-PAP" or "V-PAN". A participle falls back to
        // the word's style when its rule is disabled; the other moods add the node's style as it
        // is.
        if (AtEnd()) {
            if (participle)
                CollectCategory(mood);
            else
                Collect(moodStyle);
            return true;
        }
        GrowArray<HighlightStyle> steps(10);
        GrowArray<HighlightStyle>* outer = m_list;
        // The steps below collect through m_list, so it is pointed at a local list for a while. A
        // null list stays null, which keeps a match without styles from collecting any.
        m_list = m_list ? &steps : nullptr;
        bool read = participle ? ReadParticiple() : ReadPersonAndNumber(person, number);
        // Restored before the result is tested, so that no return leaves m_list pointing at the
        // local list.
        m_list = outer;
        if (!read)
            return false;
        if (m_list) {
            HighlightStyle merged;
            MergeStyles(steps, &merged);
            // Runs after the merge, so the mood fills in only what person, number or the
            // participle's fields left open.
            ApplyDefaults(moodStyle, &merged);
            Collect(merged);
        }
        return true;
    }

    bool ReadParticiple()
    {
        // Once something follows the participle, separator and case are both required: "V-PAP-"
        // fails, "V-PAP-N" passes, and gender and number may be missing.
        static constexpr TagStep kSteps[] = {{K::skip, 0, {}, 0, {}, false},
                                             {K::code, 1208, kCase, 0, {}, false},
                                             {K::code, 1207, kGender},
                                             {K::code, 1209, kNumber3}};
        return ReadSteps(kSteps);
    }

    // After the separator a finite mood must have a person, while its number may be missing:
    // "V-PAI-3" passes and "V-PAI-" fails. The infinitive has neither node, so whatever follows
    // its separator is left unread.
    bool ReadPersonAndNumber(const MorphologyNode* person, const MorphologyNode* number)
    {
        if (!Skip())
            return false;
        if (person && !Code(person, kPerson))
            return false;
        if (AtEnd())
            return true;
        return !number || Code(number, kNumber2);
    }

    // Steps within the mood: the tag may end between them, and the verb's own end check
    // follows the mood step.
    bool ReadSteps(PartGrammar steps)
    {
        for (const TagStep& step : steps) {
            if (step.mayEndBefore && AtEnd())
                return true;
            if (!Step(step))
                return false;
        }
        return true;
    }

    // The category's style when its rule is enabled, else the word's.
    void CollectCategory(const MorphologyNode* node)
    {
        if (m_list)
            Collect(m_rules.IsRuleEnabled(node->ruleIndex) ? m_rules.NodeStyle(node) : *m_word);
    }

    void Collect(const HighlightStyle& style)
    {
        if (m_list)
            m_list->Append(style);
    }

    const GreekMorphologyRules& m_rules;
    const MorphologyNode* m_root;
    // Ends in a zero at m_length, which stops the string compares at the end of the tag.
    const char* m_tag;
    u16 m_length;
    const HighlightStyle* m_word;
    // Null when the caller only asks whether the tag fits; Mood replaces it for a while.
    GrowArray<HighlightStyle>* m_list;
    u16 m_at = 0;
    // Written by the person step and read by the gender step.
    bool m_pronounGender = false;
};

}  // namespace

// The spans view constants of this file, so they stay valid for the whole run.
PartGrammar GrammarOfPart(u16 rootCode)
{
    switch (rootCode) {
    case 1100:
        return kNoun;
    case 1200:
        return kVerb;
    case 1300:
        return kAdjective;
    case 1400:
        return kPronoun;
    case 1500:
        return kAdverb;
    case 1600:
        return kConjunction;
    case 1700:
        return kPreposition;
    case 1800:
        return kParticles;
    case 1900:
        return kArticle;
    case 2000:
        return kInterjections;
    default:
        return {};
    }
}

// Most parts are told apart by the tag's first letter, which the first step's tables name.
bool MayStartPart(PartGrammar grammar, const char* tag)
{
    // The grammar must not be empty, since its first step is read unchecked. An empty tag starts
    // no part, because its terminating zero equals no code's first letter.
    const auto starts = [tag](MorphologyCodeTable table) {
        for (const MorphologyCode& entry : table)
            if (entry.code[0] == tag[0])
                return true;
        return false;
    };
    // Steps without a second table have an empty one here, which matches nothing.
    return starts(grammar[0].table) || starts(grammar[0].elseTable);
}

bool ParseMorphologyTag(const GreekMorphologyRules& rules, const MorphologyNode* root, PartGrammar grammar,
                        const char* tag, const HighlightStyle* word, GrowArray<HighlightStyle>* list)
{
    // The order matters: MayStartPart reads both the tag's first character and the grammar's first
    // step.
    if (!tag || grammar.empty() || !MayStartPart(grammar, tag))
        return false;
    // Looking one character past the limit tells a tag of 64, which is accepted, from a longer one
    // without scanning the rest of a long text.
    std::size_t length = strnlen(tag, kLongestTag + 1);
    if (length > kLongestTag)
        return false;
    // Without a word style the list is dropped, and the parse only answers whether the tag fits.
    return TagReader(rules, root, tag, static_cast<u16>(length), word, word ? list : nullptr).Read(grammar);
}
