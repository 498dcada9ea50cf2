// The study tools' Greek highlight rules as the morphology decorator asks them: a
// morphology code in, the matching rule's style out.
#pragma once

#include "content/formatters/DecoratorColours.h"

// The style a highlight rule fills in.
struct HighlightStyle {
    HighlightStyle() { Reset(); }
    // No line, nothing present, no colours, no flags.
    void Reset();

    u32 lineKind;  // 0 no line
    u8 blend;      // a later matching rule blends its colours into this style
    u8 textColourPresent;
    u32 textColour;
    u8 backgroundPresent;
    u32 backgroundColour;
    u8 lineColourPresent;
    u32 lineColour;
    u32 flags;  // text attribute flags to add
};
static_assert(sizeof(HighlightStyle) == 32);

class MorphologyRules {
public:
    // Non-zero when a rule matched the code: io then holds that rule's style. io may have
    // been touched also when nothing matched.
    virtual u8 MatchTag(const char* code, HighlightStyle* io) = 0;
    // Non-zero for rules whose answer to a code, asked with a style that does not blend,
    // takes nothing from that style but what it leaves of it (all of it when no rule styles
    // the code, else the colours the rule's style lacks): such answers may be kept while the
    // stamp stays, and it changes whenever the answers may. 0: ask every time.
    virtual u32 AnswersStamp() const { return 0; }

protected:
    ~MorphologyRules() = default;
};
