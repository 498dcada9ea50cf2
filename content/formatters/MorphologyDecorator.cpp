// Greek words coloured by the style of the first highlight rule their morphology codes
// match, with later blending rules mixed in.
#include "content/formatters/MorphologyDecorator.h"

#include <algorithm>
#include <cstring>

#include "PAL/textview/TextView.h"
#include "content/formatters/DecoratorColours.h"
#include "content/formatters/DecoratorHost.h"

namespace {

using WordAnswer = CMorphologyDecorator::WordAnswer;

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
void MatchCode(MorphologyRules* rules, const char* code, const TextAttributes& io, WordAnswer* word)
{
    HighlightStyle style = StyleFromAttributes(io);
    if (!rules->MatchTag(code, &style))
        return;
    if (!word->matched) {
        word->style = style;
        if (style.lineKind != 0)
            word->style.flags |= kAttrDecoratorLine;
        word->matched = true;
        return;
    }
    if (!style.blend)
        return;
    word->blended = true;
    if (style.lineKind != 0)
        word->style.flags |= kAttrDecoratorLine;
    BlendInto(&word->style.backgroundColour, &word->style.backgroundPresent, style.backgroundColour);
    BlendInto(&word->style.lineColour, &word->style.lineColourPresent, style.lineColour);
    BlendInto(&word->style.textColour, &word->style.textColourPresent, style.textColour);
}

// Where the codes from `at` end, their bytes hashed on the way: at the next markup of any
// kind outside a code, so that a restore the view has not cached yet never lets one word take
// the codes of the words after it, or at the text's NUL.
const u8* CodesEnd(const u8* at, u32* hash)
{
    u32 h = CMorphologyDecorator::Answers::kHashStart;
    for (bool inCode = false; *at && (inCode || *at != '$'); ++at) {
        inCode = inCode ? *at != '}' : *at == '{';
        h = CMorphologyDecorator::Answers::HashStep(h, static_cast<char>(*at));
    }
    *hash = h;
    return at;
}

// Each "{code}" between begin and end offered in turn; a code cut by the text's end is no code.
const WordAnswer* MatchCodes(MorphologyRules* rules, const u8* begin, const u8* end, const TextAttributes& io,
                             WordAnswer* answer)
{
    *answer = WordAnswer{};
    for (const u8* at = begin; at < end; ++at) {
        if (*at != '{')
            continue;
        const u8* code = ++at;
        while (at < end && *at != '}')
            ++at;
        if (at == end)
            break;
        char text[kMorphologyCodeLength + 1];
        const u32 length = std::min(static_cast<u32>(at - code), kMorphologyCodeLength);
        std::memcpy(text, code, length);
        text[length] = 0;
        MatchCode(rules, text, io, answer);
    }
    return answer;
}

void ApplyAnswer(const WordAnswer& answer, u8 priority, u16 textPos, u16 bytesLeft, TextAttributes* io)
{
    if (!answer.matched)
        return;
    const HighlightStyle& style = answer.style;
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

}  // namespace

const CMorphologyDecorator::WordAnswer* CMorphologyDecorator::AnswerFor(MorphologyRules* rules, const u8* codes,
                                                                        const TextAttributes& io)
{
    u32 hash;
    const u8* end = CodesEnd(codes, &hash);
    const u32 stamp = rules->AnswersStamp();
    if (stamp == 0)
        return MatchCodes(rules, codes, end, io, &m_fresh);
    const auto* bytes = reinterpret_cast<const char*>(codes);
    const auto length = static_cast<std::size_t>(end - codes);
    const WordAnswer* known = stamp == m_answersStamp ? m_answers.Find(bytes, length, hash) : nullptr;
    if (!known)
        known = Remember(rules, stamp, codes, end, hash);
    return known->blended ? MatchCodes(rules, codes, end, io, &m_fresh) : known;
}

const CMorphologyDecorator::WordAnswer* CMorphologyDecorator::Remember(MorphologyRules* rules, u32 stamp,
                                                                       const u8* codes, const u8* end, u32 hash)
{
    if (stamp != m_answersStamp) {
        m_answers.Clear();
        m_answersStamp = stamp;
    }
    // Asked for a word of no colours or flags of its own: what the rules leave of a word's
    // style is never applied, so the answer holds for every word.
    MatchCodes(rules, codes, end, TextAttributes{}, &m_fresh);
    m_answers.Insert(reinterpret_cast<const char*>(codes), static_cast<std::size_t>(end - codes), hash, m_fresh);
    return &m_fresh;
}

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
    ApplyAnswer(*AnswerFor(rules, at + 2, *io), static_cast<u8>(m_priority), textPos, bytesLeft, io);
}
