// The Greek highlight rules the user enabled, kept as the preference record's rule bits
// (the most significant bit of the first byte is rule 0). This version has no rule tree,
// so no morphology code matches a rule.
#pragma once

#include "content/formatters/MorphologyRules.h"

class GreekMorphologyRules final : public MorphologyRules {
public:
    static constexpr u32 kRuleBitBytes = 28;

    GreekMorphologyRules() = default;
    GreekMorphologyRules(const GreekMorphologyRules&) = delete;
    GreekMorphologyRules& operator=(const GreekMorphologyRules&) = delete;

    void Load(const u8* prefBits);
    void Save(u8* prefBits) const;
    void SetRule(u16 rule, bool on);
    bool IsRuleEnabled(u16 rule) const;
    u8 MatchTag(const char* code, HighlightStyle* io) override;

private:
    u8 m_bits[kRuleBitBytes] = {};
};
