// The rule bits, the node styles and the matching of a word's tag.
#include "study/morphology/GreekMorphologyRules.h"

#include <cstring>

#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/MorphologyStyle.h"
#include "study/morphology/MorphologyTagParsers.h"

// Answers whether a word's tag falls under an enabled rule and with what style. A tag goes from
// MatchTag through the remembered matches or MatchUncached to MatchPart, which parses it and
// merges the styles found; the word's own colours fill in last. The rule bits are a copy, while
// the styles are the caller's array, which must outlive its use here. Changes to the bits through
// Load or SetRule drop the remembered matches, but whoever edits a style in place must call
// ForgetMatches.
void GreekMorphologyRules::Load(const u8* prefBits, StoredHighlightStyle* styles)
{
    std::memcpy(m_bits, prefBits, kRuleBitBytes);
    m_styles = styles;
    ForgetMatches();
}

void GreekMorphologyRules::Save(u8* prefBits) const { std::memcpy(prefBits, m_bits, kRuleBitBytes); }

// An index past the 224 bits is ignored. Each call also drops the remembered matches and takes a
// new stamp.
void GreekMorphologyRules::SetRule(u16 rule, bool on)
{
    if (rule >= kRuleBitBytes * 8)
        return;
    u8 mask = static_cast<u8>(0x80 >> (rule % 8));
    m_bits[rule / 8] = static_cast<u8>(on ? m_bits[rule / 8] | mask : m_bits[rule / 8] & ~mask);
    ForgetMatches();
}

bool GreekMorphologyRules::IsRuleEnabled(u16 rule) const
{
    return rule < kRuleBitBytes * 8 && (m_bits[rule / 8] & (0x80 >> (rule % 8))) != 0;
}

// A node's descendants follow it at once in the numbering.
bool GreekMorphologyRules::IsAnyEnabled(const MorphologyNode* node) const
{
    return IsAnyEnabled(node, static_cast<u16>(1 + CountMorphologyDescendants(node)));
}

bool GreekMorphologyRules::IsAnyEnabled(const MorphologyNode* first, u16 count) const
{
    const u32 end = first->ruleIndex + count;
    // A range may start inside a byte, so single bits are tested up to a byte boundary. From rule
    // 8 with end 24, a zero second byte moves straight on to 16.
    for (u32 rule = first->ruleIndex; rule < end;) {
        // Whole zero bytes are passed over at once.
        if (rule % 8 == 0 && rule + 8 <= end && m_bits[rule / 8] == 0) {
            rule += 8;
            continue;
        }
        if (IsRuleEnabled(static_cast<u16>(rule)))
            return true;
        ++rule;
    }
    return false;
}

StoredHighlightStyle* GreekMorphologyRules::StoredStyle(const MorphologyNode* node) const
{
    return m_styles && node->ruleIndex < kMorphologyNodeCount ? &m_styles[node->ruleIndex] : nullptr;
}

HighlightStyle GreekMorphologyRules::NodeStyle(const MorphologyNode* node) const
{
    const StoredHighlightStyle* stored = StoredStyle(node);
    return stored ? StyleFromStored(*stored) : HighlightStyle{};
}

u8 GreekMorphologyRules::MatchTag(const char* tag, HighlightStyle* io)
{
    // With no rule on, whichever part reads the tag has none: the word stays as it is.
    if (!tag || !AnyRuleEnabled())
        return 0;
    // A word style that blends takes part in the merge, so only a plain one may use what a
    // tag gave before; the categories without a rule give the word's style back, which the
    // merge passes over.
    TagMatch match;
    if (io->blend) {
        match = MatchUncached(tag, *io);
    } else if (const TagMatch* found = m_matches.Find(tag)) {
        // Copied, because FinalizeStyle below writes this word's colours into it and the
        // remembered match must stay free of them.
        match = *found;
    } else {
        match = MatchUncached(tag, HighlightStyle{});
        m_matches.Insert(tag, match);
    }
    if (match.styled) {
        FinalizeStyle(&match.merged, *io);
        if (!IsEmptyStyle(match.merged))
            *io = match.merged;
    }
    return match.result;
}

u32 GreekMorphologyRules::NewAnswersStamp()
{
    static u32 last = 0;
    // Zero is skipped on wrapping: after 0xFFFFFFFF comes 1.
    if (++last == 0)
        ++last;
    return last;
}

// Scans the bits once and keeps the answer until ForgetMatches, as MatchTag asks for every word.
bool GreekMorphologyRules::AnyRuleEnabled()
{
    if (!m_anyEnabledKnown) {
        m_anyEnabled = IsAnyEnabled(&GetRoots()[0], kMorphologyNodeCount);
        m_anyEnabledKnown = true;
    }
    return m_anyEnabled;
}

GreekMorphologyRules::TagMatch GreekMorphologyRules::MatchUncached(const char* tag, const HighlightStyle& word) const
{
    TagMatch match;
    const MorphologyNode* roots = GetRoots();
    // The first part that reads the tag ends the search even with no rule enabled, so a later part
    // cannot claim the tag. If none reads it, the match stays at result 0 and unstyled.
    for (u16 i = 0; i < kMorphologyRootCount; ++i) {
        const int part = MatchPart(&roots[i], tag, word, &match.merged);
        if (part < 0)
            continue;
        match.result = IsAnyEnabled(&roots[i]) ? 1 : 0;
        match.styled = part > 0;
        break;
    }
    return match;
}

int GreekMorphologyRules::MatchPart(const MorphologyNode* root, const char* tag, const HighlightStyle& word,
                                    HighlightStyle* merged) const
{
    PartGrammar grammar = GrammarOfPart(root->code);
    if (!tag || grammar.empty() || !MayStartPart(grammar, tag))
        return -1;
    if (!IsAnyEnabled(root))
        return ParseMorphologyTag(*this, root, grammar, tag, nullptr, nullptr) ? 0 : -1;
    GrowArray<HighlightStyle> list(10);
    if (!ParseMorphologyTag(*this, root, grammar, tag, &word, &list))
        return -1;
    *merged = HighlightStyle{};
    // The categories' styles are merged first; the part's own style then fills only what they left
    // open.
    MergeStyles(list, merged);
    ApplyDefaults(NodeStyle(root), merged);
    return 1;
}

// Works for a single part and past the remembered matches. True means the tag was read, even when
// io is unchanged.
bool GreekMorphologyRules::ApplyRule(const MorphologyNode* root, const char* tag, HighlightStyle* io) const
{
    HighlightStyle merged;
    const int part = MatchPart(root, tag, *io, &merged);
    if (part > 0) {
        FinalizeStyle(&merged, *io);
        if (!IsEmptyStyle(merged))
            *io = merged;
    }
    return part >= 0;
}

// Removes one entry at most, so a listener added twice has to be removed twice.
void GreekMorphologyRules::RemoveListener(CMorphologyRulesListener* listener)
{
    for (u32 i = 0; i < m_listeners.Count(); ++i) {
        if (m_listeners[i] == listener) {
            m_listeners.Remove(i);
            return;
        }
    }
}

void GreekMorphologyRules::NotifyRulesListeners()
{
    ForgetMatches();
    // The loop walks the live list, so OnRulesChanged must not add or remove listeners.
    for (CMorphologyRulesListener* listener : m_listeners)
        listener->OnRulesChanged();
}
