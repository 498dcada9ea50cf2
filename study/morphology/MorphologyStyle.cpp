// Style merging of the Greek highlight rules.
#include "study/morphology/MorphologyStyle.h"

#include "content/userdata/ReaderPrefs.h"

// Turns stored styles into run styles and combines them for one word. The order is MergeStyles
// over the matched categories, ApplyDefaults from the part's style, then FinalizeStyle with the
// word's colours. The blend flag, taken from the stored use flag, decides whether a style takes
// part at all. Presence flags tell a chosen colour from a filled-in one.
HighlightStyle StyleFromStored(const StoredHighlightStyle& stored)
{
    HighlightStyle style;
    style.lineKind = stored.underlineStyle | static_cast<u32>(stored.reserved2) << 16;
    style.blend = stored.use;
    style.textColourPresent = stored.hasTextColour;
    style.textColour = stored.TextColour();
    style.backgroundPresent = stored.hasBackgroundColour;
    style.backgroundColour = stored.BackgroundColour();
    style.lineColourPresent = stored.hasUnderlineColour;
    style.lineColour = stored.UnderlineColour();
    style.flags = stored.runFlags[0] | static_cast<u32>(stored.runFlags[1]) << 16;
    return style;
}

// Each channel is halved before adding, so nothing carries into the next one: 0xFF with 0xFF gives
// 0xFE. Bits above the low 24 come out as zero.
u32 MixColours(u32 a, u32 b)
{
    u32 mixed = 0;
    for (u32 shift = 0; shift <= 16; shift += 8) {
        u32 x = (a >> shift) & 0xFF;
        u32 y = (b >> shift) & 0xFF;
        mixed |= ((x >> 1) + (y >> 1)) << shift;
    }
    return mixed;
}

namespace {

void MixInto(u8* has, u32* colour, u8 addedHas, u32 added)
{
    if (!addedHas)
        return;
    *colour = *has ? MixColours(*colour, added) : added;
    *has = 1;
}

void TakeIfMissing(u8* has, u32* colour, u8 sourceHas, u32 source)
{
    if (*has || !sourceHas)
        return;
    *has = 1;
    *colour = source;
}

}  // namespace

// Leaves out untouched when no style blends, so the caller resets it beforehand. Order counts, as
// each mix halves what came before: channel values 0x80, 0x40, 0x20 give 0x60, then 0x40.
void MergeStyles(const GrowArray<HighlightStyle>& list, HighlightStyle* out)
{
    bool first = true;
    for (const HighlightStyle& style : list) {
        if (!style.blend)
            continue;
        // The first blending style is copied whole, run flags included; later ones add only
        // colours and line kind.
        if (first) {
            *out = style;
            first = false;
            continue;
        }
        MixInto(&out->textColourPresent, &out->textColour, style.textColourPresent, style.textColour);
        MixInto(&out->backgroundPresent, &out->backgroundColour, style.backgroundPresent, style.backgroundColour);
        MixInto(&out->lineColourPresent, &out->lineColour, style.lineColourPresent, style.lineColour);
        // The last line kind other than 0 wins, since kinds cannot be mixed.
        if (style.lineKind != 0)
            out->lineKind = style.lineKind;
    }
}

void ApplyDefaults(const HighlightStyle& source, HighlightStyle* target)
{
    if (!source.blend)
        return;
    TakeIfMissing(&target->textColourPresent, &target->textColour, source.textColourPresent, source.textColour);
    TakeIfMissing(&target->backgroundPresent, &target->backgroundColour, source.backgroundPresent,
                  source.backgroundColour);
    TakeIfMissing(&target->lineColourPresent, &target->lineColour, source.lineColourPresent, source.lineColour);
    if (target->lineKind == 0)
        target->lineKind = source.lineKind;
    // Set even if no category blended, as FinalizeStyle passes over a style without it.
    target->blend = 1;
}

// Fills in colours without setting their presence flags, so they still count as the word's own.
// The line colour is filled only when there is a line to draw.
void FinalizeStyle(HighlightStyle* style, const HighlightStyle& word)
{
    if (!style->blend)
        return;
    if (style->lineKind != 0 && !style->lineColourPresent)
        style->lineColour = word.lineColour;
    if (!style->textColourPresent)
        style->textColour = word.textColour;
    if (!style->backgroundPresent)
        style->backgroundColour = word.backgroundColour;
}

// Blend alone makes a style count as not empty, even with no colour or line chosen.
bool IsEmptyStyle(const HighlightStyle& style)
{
    return style.lineKind == 0 && !style.blend && !style.textColourPresent && !style.backgroundPresent &&
           !style.lineColourPresent && style.textColour == kDecoratorNoColour &&
           style.backgroundColour == kDecoratorNoColour && style.lineColour == kDecoratorNoColour && style.flags == 0;
}
