// The rule bits, the node styles and the matching of a word's tag.
#include "study/morphology/GreekMorphologyRules.h"

#include <cstring>

#include "reader/app/ReaderPrefs.h"
#include "study/morphology/MorphologyStyle.h"
#include "study/morphology/MorphologyTagParsers.h"

void GreekMorphologyRules::Load(const u8* prefBits, StoredHighlightStyle* styles)
{
    std::memcpy(m_bits, prefBits, kRuleBitBytes);
    m_styles = styles;
}

void GreekMorphologyRules::Save(u8* prefBits) const { std::memcpy(prefBits, m_bits, kRuleBitBytes); }

void GreekMorphologyRules::SetRule(u16 rule, bool on)
{
    if (rule >= kRuleBitBytes * 8)
        return;
    u8 mask = static_cast<u8>(0x80 >> (rule % 8));
    m_bits[rule / 8] = static_cast<u8>(on ? m_bits[rule / 8] | mask : m_bits[rule / 8] & ~mask);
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
    if (!IsAnyEnabled(&GetRoots()[0], kMorphologyNodeCount))
        return 0;
    const MorphologyNode* roots = GetRoots();
    for (u16 i = 0; i < kMorphologyRootCount; ++i)
        if (ApplyRule(&roots[i], tag, io))
            return IsAnyEnabled(&roots[i]) ? 1 : 0;
    return 0;
}

bool GreekMorphologyRules::ApplyRule(const MorphologyNode* root, const char* tag, HighlightStyle* io) const
{
    PartGrammar grammar = GrammarOfPart(root->code);
    if (!tag || grammar.empty() || !MayStartPart(grammar, tag))
        return false;
    if (!IsAnyEnabled(root))
        return ParseMorphologyTag(*this, root, grammar, tag, nullptr, nullptr);
    GrowArray<HighlightStyle> list(10);
    if (!ParseMorphologyTag(*this, root, grammar, tag, io, &list))
        return false;
    HighlightStyle merged;
    MergeStyles(list, &merged);
    ApplyDefaults(NodeStyle(root), &merged);
    FinalizeStyle(&merged, *io);
    if (!IsEmptyStyle(merged))
        *io = merged;
    return true;
}

void GreekMorphologyRules::RemoveListener(CMorphologyRulesListener* listener)
{
    for (u32 i = 0; i < m_listeners.Count(); ++i) {
        if (m_listeners[i] == listener) {
            m_listeners.Remove(i);
            return;
        }
    }
}

void GreekMorphologyRules::NotifyListeners()
{
    for (CMorphologyRulesListener* listener : m_listeners)
        listener->OnRulesChanged();
}
