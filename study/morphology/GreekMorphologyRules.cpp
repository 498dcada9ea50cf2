#include "study/morphology/GreekMorphologyRules.h"

#include <cstring>

void GreekMorphologyRules::Load(const u8* prefBits) { std::memcpy(m_bits, prefBits, kRuleBitBytes); }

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

u8 GreekMorphologyRules::MatchTag(const char*, HighlightStyle*) { return 0; }
