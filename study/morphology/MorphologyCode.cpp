// The first-match walk over a code table.
#include "study/morphology/MorphologyCode.h"

#include <cstring>

#include "study/morphology/GreekMorphologyRules.h"

bool MatchMorphologyCode(const GreekMorphologyRules& rules, const char* text, const MorphologyNode* parent,
                         MorphologyCodeTable table, u16* length, HighlightStyle* style)
{
    if (!parent || table.empty())
        return false;
    for (const MorphologyCode& entry : table) {
        if (entry.code[0] != text[0])
            continue;
        const MorphologyNode* child = entry.index < parent->childCount ? &parent->children[entry.index] : nullptr;
        if (child && !MorphologyCodeIsMatchable(child->code))
            continue;
        u16 codeLength = static_cast<u16>(strnlen(entry.code, sizeof entry.code));
        // The text is NUL-ended and no code holds a NUL, so the compare stops at its end.
        if (std::strncmp(text, entry.code, codeLength) != 0)
            continue;
        *length = codeLength;
        if (style && child && rules.IsRuleEnabled(child->ruleIndex))
            *style = rules.NodeStyle(child);
        return true;
    }
    return false;
}
