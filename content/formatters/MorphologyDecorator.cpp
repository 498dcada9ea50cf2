// Greek words coloured by the style of the first highlight rule their morphology codes
// match, with later blending rules mixed in.
#include "content/formatters/MorphologyDecorator.h"

#include "PAL/textview/TextView.h"
#include "content/formatters/DecoratorColours.h"
#include "content/formatters/DecoratorHost.h"
#include "content/formatters/MorphologyRules.h"

namespace {

HighlightStyle StyleFromAttributes(const TextAttributes& io)
{
    HighlightStyle style;
    style.textColour = io.entries[0].colour;
    style.backgroundColour = io.entries[1].colour;
    style.lineColour = io.entries[2].colour;
    style.flags = io.flags;
    return style;
}

void BlendInto(u32* colour, u8* present, u32 added)
{
    if (added == kDecoratorNoColour)
        return;
    *colour = *colour == kDecoratorNoColour ? added : CTextView::BlendRGB(colour, &added);
    *present = 1;
}

// Offers one code to the rules; the first match makes the word's style, a later one counts
// only when it blends.
void MatchCode(MorphologyRules* rules, const char* code, const TextAttributes& io, HighlightStyle* word, bool* matched)
{
    HighlightStyle style = StyleFromAttributes(io);
    if (!rules->MatchTag(code, &style))
        return;
    if (!*matched) {
        *word = style;
        if (word->lineKind != 0)
            word->flags |= kAttrDecoratorLine;
        *matched = true;
        return;
    }
    if (!style.blend)
        return;
    if (style.lineKind != 0)
        word->flags |= kAttrDecoratorLine;
    BlendInto(&word->backgroundColour, &word->backgroundPresent, style.backgroundColour);
    BlendInto(&word->lineColour, &word->lineColourPresent, style.lineColour);
    BlendInto(&word->textColour, &word->textColourPresent, style.textColour);
}

}  // namespace

void CMorphologyDecorator::DecorateWord(const u8* word, u16 pieceOffset, u16 bytesLeft, u16 textPos, TextAttributes* io)
{
    if (!g_pDecoratorHost || !g_pDecoratorHost->IsGreekHighlightingOn())
        return;
    MorphologyRules* rules = g_pDecoratorHost->GetGreekRules();
    if (!rules)
        return;
    const u8* at = word + pieceOffset + bytesLeft;
    if (at[0] != '$' || at[1] != 'l')
        return;
    at += 2;
    HighlightStyle style;
    bool matched = false;
    // The codes end at the next markup of any kind, so that a restore the view has not cached
    // yet never lets one word take the codes of the words after it.
    while (*at && *at != '$') {
        if (*at != '{') {
            ++at;
            continue;
        }
        char code[kMorphologyCodeLength + 1];
        u32 length = 0;
        for (++at; *at && *at != '}'; ++at)
            if (length < kMorphologyCodeLength)
                code[length++] = static_cast<char>(*at);
        if (!*at)
            break;  // a code cut by the text's end is no code
        ++at;
        code[length] = 0;
        MatchCode(rules, code, *io, &style, &matched);
    }
    if (!matched)
        return;
    const u8 priority = static_cast<u8>(m_priority);
    if (style.textColourPresent)
        ApplyDecoratorColour(&io->entries[0], style.textColour, priority);
    if (style.backgroundPresent)
        ApplyDecoratorColour(&io->entries[1], style.backgroundColour, priority);
    if (style.lineColourPresent)
        ApplyDecoratorColour(&io->entries[2], style.lineColour, priority);
    io->flags |= style.flags;
    if (io->entries[7].level < priority) {
        io->entries[7].colour = style.lineKind;
        io->entries[7].level = priority;
    }
    // Only a background of the word's own needs its box filled; the line's is there already.
    if (style.backgroundPresent)
        ApplyRangeEnd(io, textPos, u32(textPos) + bytesLeft, false);
}
