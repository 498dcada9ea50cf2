// The text view's layout: markup broken into lines that fit the view's width, laid out
// lazily from the top line, and the questions asked about the laid-out text's size.
#include <algorithm>
#include <cstdint>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/TextFormatter.h"
#include "PAL/textview/MarkupToken.h"
#include "PAL/textview/TextView.h"

namespace {

// Expansions in a row at one place without any text read between them: a formatter
// whose tags only ever yield more tags ends the text there.
constexpr u32 kMaxNestedExpansions = 256;

}  // namespace

// The first-line indent counts only for a line that opens a paragraph: with a margin of 10 and an
// indent of 5 it starts at 15, the following lines at 10.
i32 CTextView::LineStartX(const TextRunStyle& state, u8 paragraphStart) const
{
    return state.leftMargin + (paragraphStart ? state.firstIndent : 0);
}

// The left margin is already part of x0. In a view 160 wide with x0 10, right margin 5 and a
// scroll bar of 7, 138 remain. Margins wider than the view give 0, not a negative width.
i32 CTextView::AvailableWidth(const TextRunStyle& state, i32 x0) const
{
    const i32 avail = m_bounds.width - x0 - state.rightMargin - m_scrollBarWidth;
    return avail < 0 ? 0 : avail;
}

// Grows the line so that text in the current font and rise fits, tracking the parts above and
// below the baseline separately. With a font 12 high, plain text gives base 12 and height 12. Text
// with rise 3 then needs 9 above and 3 below, so the base stays 12 and the height becomes 15.
void CTextView::TakeInHeight(TextLine* line, const TextRunStyle& state)
{
    const i32 lh = FontMetrics().lineHeight;
    const i32 r = state.rise;
    i32 h, b;
    if (r > 0) {
        h = std::max(lh, r);
        b = std::max(lh - r, 0);
    } else {
        h = b = lh - r;
    }
    const i32 oldBase = line->base;
    const i32 base = std::max(oldBase, b);
    line->height = static_cast<u16>(std::max(0, base + std::max(line->height - oldBase, h - b)));
    line->base = static_cast<u16>(base);
}

// A line break counts as a space only if the style asks for it and no paragraph break follows
// directly, since such a pair ends the paragraph.
bool CTextView::BreakActsAsSpace(u32 pos, const TextRunStyle& state) const
{
    const u8* end = m_text + TextCount();
    MarkupToken first, second;
    const u8* behind = TokenizeMarkup(m_text + pos, end, &first);
    TokenizeMarkup(behind, end, &second);
    return state.breaksAsSpaces && first.kind == kMarkupLineBreak && second.kind != kMarkupParagraphBreak;
}

// Returns the offset behind the break at pos, taking a line break and a paragraph break side by
// side as one. Any break taken here makes the next line a paragraph start. The swap writes into
// m_text itself and exchanges the last bytes of the two codes.
u32 CTextView::TakeBreakCodes(u32 pos)
{
    const u8* end = m_text + TextCount();
    MarkupToken first, second;
    u8* firstBehind = const_cast<u8*>(TokenizeMarkup(m_text + pos, end, &first));
    u8* secondBehind = const_cast<u8*>(TokenizeMarkup(firstBehind, end, &second));
    u32 behind = static_cast<u32>(firstBehind - m_text);
    const bool pair = (first.kind == kMarkupLineBreak && second.kind == kMarkupParagraphBreak) ||
                      (first.kind == kMarkupParagraphBreak && second.kind == kMarkupLineBreak);
    if (pair) {
        // The paragraph break comes first, so that re-reading the text sees one paragraph end.
        if (first.kind == kMarkupLineBreak)
            std::swap(firstBehind[-1], secondBehind[-1]);
        behind = static_cast<u32>(secondBehind - m_text);
    }
    m_paragraphStart = 1;
    return behind;
}

// The first text comes from the formatter, asked without a tag. SetText takes over the block only
// when it succeeds, so after a failure it is freed here.
bool CTextView::EnsureText()
{
    if (m_text)
        return true;
    u16 estimate = 0;
    void* block = m_formatter->ExpandTag(nullptr, nullptr, &estimate, 0);
    if (!block)
        return false;
    if (!SetText(block)) {
        MemBlockFree(block);
        return false;
    }
    m_sizeEstimate = estimate;
    return true;
}

// Without a key, lines are laid out for two view heights from the top line: a view 160 high asks
// for 320. With a key there is no height limit, and the work goes on until the anchor is found or
// the text ends.
void CTextView::Layout(TextAnchor* key, u8* found)
{
    const i32 height = std::max<i32>(m_bounds.height, 0);
    LayoutUntil(key, found, key ? UINT32_MAX : 2u * static_cast<u32>(height));
}

void CTextView::LayoutAll() { LayoutUntil(nullptr, nullptr, UINT32_MAX); }

// Goes through the lines from the top one, adding up the heights of those that exist and appending
// new ones until the bound is reached. New lines always continue behind the last existing line, so
// lines are never laid out of order.
void CTextView::LayoutUntil(TextAnchor* key, u8* found, u32 heightBound)
{
    if (m_layoutComplete || !m_formatter || !UiServices() || !EnsureText())
        return;
    WinPushDrawState();
    const TextFontMetrics::Pass pass(m_fontMetrics);
    // This is the style in which the last line ended, and so the one the next new line starts
    // with.
    TextRunStyle state = m_endState;
    ApplyRunToDrawState(&state, kChangeAll);
    u32 heightSum = 0;
    for (u32 i = m_topLine;; ++i) {
        if (key ? (found && *found) : heightSum >= heightBound)
            break;
        if (i < m_lines.Count()) {
            heightSum += m_lines[i].height;
            continue;
        }
        // Line indexes are kept in 16 bits, so no line is added beyond 0xFFFF.
        if (m_layoutComplete || m_lines.Count() >= 0xFFFF)
            break;
        TextLine line{};
        LayoutLine(&line, &state, key, found);
        if (!m_lines.Append(line))
            break;
        heightSum += line.height;
        if (m_layoutComplete)
            break;
    }
    WinPopDrawState();
}

// Reads tokens from the end of the previous line until a break, the text's end or a word that does
// not fit. Tags are expanded in place as they are met, so the text can change while it is read. At
// a wrap it goes back to the last space, and only then are length, alignment and widths settled.
void CTextView::LayoutLine(TextLine* line, TextRunStyle* state, TextAnchor* key, u8* found)
{
    CUiServices* ui = UiServices();
    const u32 lineIndex = m_lines.Count();
    const u32 start = lineIndex ? m_lines[lineIndex - 1].offset + m_lines[lineIndex - 1].length : 0u;
    // The starting style is stored with the line so that drawing and hit testing can begin at any
    // line without reading the text before it.
    line->run = FindOrAddRun(state);
    // The flag left by the previous line's break is used up here. When it is set again further
    // down, it speaks of the line after this one.
    line->paragraphStart = m_paragraphStart;
    m_paragraphStart = 0;
    line->offset = static_cast<u16>(start);
    // Even a line without words gets the height of its starting style.
    TakeInHeight(line, *state);

    i32 x0 = LineStartX(*state, line->paragraphStart);
    i32 avail = AvailableWidth(*state, x0);
    u16 align = state->alignment;
    i32 x = 0, remaining = avail;
    u32 words = 0, groups = 0;
    bool afterSpace = false, previousItalic = false;
    TextFontMetrics::Metrics m = FontMetrics();
    // Everything needed to undo the words since the last space. It is saved before the gap is
    // added, so a line cut there has no trailing gap in its remaining width.
    struct BreakPoint {
        TextRunStyle style;
        u32 pos;
        i32 x, avail, remaining;
        u32 groups;
    } breakPoint{*state, start, x, avail, remaining, groups};

    u32 pos = start;
    u32 lastTagStart = UINT32_MAX, nested = 0;
    bool ended = false;
    auto backToBreakPoint = [&] {
        *state = breakPoint.style;
        ApplyRunToDrawState(state, kChangeAll);
        pos = breakPoint.pos;
        x = breakPoint.x;
        avail = breakPoint.avail;
        remaining = breakPoint.remaining;
        groups = breakPoint.groups;
        ended = true;
    };
    while (!ended) {
        // The size is read anew for each token because an expansion may have changed it.
        const u32 count = TextCount();
        const u32 tokenStart = pos;
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, m_text + count, &t) - m_text);
        auto spaceAt = [this](u32 offset) { return offset < TextCount() && m_text[offset] == ' '; };
        switch (t.kind) {
        case kMarkupEnd:
            m_layoutComplete = 1;
            pos = next;
            ended = true;
            break;
        // The offset is counted from the line's start and points behind the mark. The first anchor
        // with the wanted id is also handed to the caller, which ends the search after this line.
        case kMarkupPositionMark: {
            const TextAnchor anchor{t.markID, static_cast<u16>(lineIndex), static_cast<u16>(next - start)};
            m_anchors.Append(anchor);
            if (key && found && !*found && anchor.id == key->id) {
                *key = anchor;
                *found = 1;
            }
            pos = next;
            break;
        }
        case kMarkupStyleLetter: {
            const u32 changes = ApplyStyleLetter(state, t.letter, static_cast<u16>(next), m_text + next - 1);
            ApplyRunToDrawState(state, changes);
            m = FontMetrics();
            avail = AvailableWidth(*state, x0);
            if (afterSpace)
                breakPoint.style = *state;
            // Until the first word is placed, codes can still change the line's start and
            // alignment. Later ones affect the available width but leave the alignment alone.
            if (words == 0) {
                x = 0;
                x0 = LineStartX(*state, line->paragraphStart);
                avail = AvailableWidth(*state, x0);
                align = state->alignment;
            }
            TakeInHeight(line, *state);
            m_endState = *state;
            pos = next;
            afterSpace = afterSpace || spaceAt(pos);
            break;
        }
        case kMarkupTag: {
            // Kept as an offset because expanding may put a new block in m_text, which would leave
            // the token's pointers dangling.
            const u32 tagOffset = static_cast<u32>(t.tagStart - m_text);
            // Counts tags read again at the same place. The first one counts as 0, so after 256
            // expansions in a row the next tag ends the text instead of expanding.
            nested = tokenStart == lastTagStart ? nested + 1 : 0;
            lastTagStart = tokenStart;
            if (nested >= kMaxNestedExpansions)
                EndTextAt(tagOffset);
            else
                ExpandTagAt(tagOffset, next);
            // Reading goes on at the same position, so what the tag expanded to is itself read as
            // markup.
            pos = tokenStart;
            afterSpace = afterSpace || spaceAt(pos);
            break;
        }
        case kMarkupText: {
            if (state->hidden) {
                pos = next;
                break;
            }
            if (afterSpace)
                breakPoint = BreakPoint{*state, tokenStart, x, avail, remaining, groups};
            const bool italic = state->IsItalic();
            i32 gap = 0;
            if (afterSpace && words > 0) {
                gap = m.spaceWidth - (italic ? m.quarter : 0) - (previousItalic ? m.quarter : 0);
                x += gap;
            }
            // A group is what stands between two spaces: a word split by style codes is several
            // words here but one group. Wrapping and justification both go by groups.
            if (afterSpace || words == 0)
                ++groups;
            const i32 w = m_fontMetrics.CharsWidth(ui, t.text, static_cast<u16>(t.length)) +
                          (italic ? m.overhang : 0);
            // With 100 available, 85 used including the gap and a word of 20, the line would reach
            // 105, so it is cut at the last space. The first group stays even if it is too wide,
            // because a line that took nothing would never get past it.
            if (x + w > avail && groups > 1) {
                backToBreakPoint();
                break;
            }
            // Notes the width this one word needs together with its margins, which tells how
            // narrow the view could be. The clamp keeps it within 16 bits.
            m_widestLine = static_cast<u16>(std::clamp<i32>(
                std::max<i32>(m_widestLine, x0 + gap + w + state->rightMargin + m_scrollBarWidth), 0, 0xFFFF));
            x += w;
            ++words;
            remaining = std::max(avail - x, 0);
            previousItalic = italic;
            pos = next;
            afterSpace = spaceAt(pos);
            break;
        }
        case kMarkupParagraphBreak:
        case kMarkupLineBreak:
            if (state->hidden) {
                pos = next;
            } else if (BreakActsAsSpace(tokenStart, *state)) {
                // No line ends here: the break only leaves a gap before the next word, like a
                // space.
                afterSpace = true;
                pos = next;
            } else {
                pos = TakeBreakCodes(tokenStart);
                ended = true;
            }
            break;
        default:  // tabs: no effect
            pos = next;
            break;
        }
        // A style change that narrows the line inside a word group (a glued Strong's number, a
        // closing style before punctuation) sends the whole group to the next line.
        if (x > avail && !ended && !afterSpace && groups > 1)
            backToBreakPoint();
        else if (x > avail)
            ended = true;
    }

    // After a wrap this is the style at the break point, not that of the word taken back, so the
    // next line reads that word's codes again.
    m_endState = *state;
    const u32 count = TextCount();
    // Spaces at the wrap go to this line, where drawing and hit testing cut them off, so the next
    // line starts with its first word or code.
    while (pos < count && m_text[pos] == ' ')
        ++pos;
    // A line that wraps just before a break or the end takes it in, so no empty line follows.
    if (!m_paragraphStart && !m_layoutComplete && !state->hidden) {
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, m_text + count, &t) - m_text);
        if (t.kind == kMarkupLineBreak && BreakActsAsSpace(pos, *state))
            pos = next;
        else if (t.kind == kMarkupLineBreak || t.kind == kMarkupParagraphBreak)
            pos = TakeBreakCodes(pos);
        else if (t.kind == kMarkupEnd)
            m_layoutComplete = 1;  // a last word that overflowed leaves no empty line behind
    }
    // The length takes in spaces, codes and breaks, because the next line starts exactly where
    // this one ends.
    line->length = static_cast<u16>(pos - start);

    // The last line of a paragraph or of the text is not stretched.
    const bool endsParagraph = m_paragraphStart || m_layoutComplete;
    if (align == kAlignJustified && endsParagraph)
        align = 0;
    // With 30 pixels left over, a centred line moves right by 15 and a right-aligned one by 30.
    if (align == kAlignCentre)
        line->alignOffset = static_cast<u16>(remaining / 2);
    else if (align == kAlignRight)
        line->alignOffset = static_cast<u16>(remaining);
    else if (align == kAlignJustified && groups > 1) {
        // The remainder goes out one pixel at a time to the first gaps. With 11 pixels left and 5
        // groups there are 4 gaps: each gets 2, and the first 3 get one more, which makes 11.
        line->justifyExtra = static_cast<u16>(remaining / static_cast<i32>(groups - 1));
        line->justifyRemainder = static_cast<u16>(remaining % static_cast<i32>(groups - 1));
    }
    // 0xFFFF records that some line did not fit, and it stays for later lines. The clamp to 0xFFFE
    // keeps real widths apart from it.
    if (x > avail || m_neededWidth == 0xFFFF)
        m_neededWidth = 0xFFFF;
    else
        m_neededWidth = static_cast<u16>(std::clamp<i32>(std::max<i32>(m_neededWidth, m_bounds.width - remaining), 0, 0xFFFE));
    m_widestLine = static_cast<u16>(std::clamp<i32>(std::max<i32>(m_widestLine, x), 0, 0xFFFF));
}

// Lays out line by line from the start of the text and stops once maxHeight is reached, so a long
// text is not laid out whole. The total must stay below maxHeight: a text exactly that high does
// not fit. Both outputs are 0 unless it fits.
bool CTextView::FitsInHeight(u16 maxHeight, u16* outHeight, u16* outNeededWidth)
{
    if (outHeight)
        *outHeight = 0;
    if (outNeededWidth)
        *outNeededWidth = 0;
    if (!m_formatter || !EnsureText())
        return true;
    const u16 savedTop = m_topLine;
    u32 sum = 0;
    for (u32 i = 0; sum < maxHeight; ++i) {
        if (i >= m_lines.Count()) {
            if (m_layoutComplete)
                break;
            // LayoutUntil counts from the top line, so the top is moved to the missing line for a
            // moment and a bound of 1 asks for little more than that line.
            m_topLine = static_cast<u16>(i);
            LayoutUntil(nullptr, nullptr, 1);
            if (i >= m_lines.Count())
                break;
        }
        sum += m_lines[i].height;
    }
    // The real top line must be back before either return.
    m_topLine = savedTop;
    if (sum >= maxHeight)
        return false;
    if (outHeight)
        *outHeight = static_cast<u16>(sum);
    if (outNeededWidth)
        *outNeededWidth = m_neededWidth;
    return true;
}

// Needs at least one line laid out, as it reads the last line and divides by their number;
// GetLineCount checks this first.
u16 CTextView::EstimateLineCount() const
{
    const u32 n = m_lines.Count();
    const TextLine& last = m_lines[n - 1];
    const double bytesPerLine = static_cast<double>(last.offset + last.length) / n;
    // Lines that hold no bytes give no estimate: the count laid out stands.
    if (bytesPerLine <= 0)
        return static_cast<u16>(n);
    // If 10 lines hold 400 bytes, a line holds 40, so a text of 1000 bytes with an estimate of
    // 1000 more gives 50 lines. The result is never below the lines that already exist.
    const double estimate = (TextCount() + m_sizeEstimate) / bytesPerLine;
    return static_cast<u16>(std::clamp(estimate, static_cast<double>(n), 65535.0));
}

// The count is exact once the layout is complete and an estimate before that, so it can change as
// more lines are laid out.
u16 CTextView::GetLineCount()
{
    Layout(nullptr, nullptr);
    if (m_layoutComplete || m_lines.Count() == 0)
        return static_cast<u16>(m_lines.Count());
    return EstimateLineCount();
}

// Counts from the top line. In a view 50 high with lines of 20 the third line is cut off at the
// bottom, so the answer is 3, or 2 with fullOnly.
u16 CTextView::GetVisibleLineCount(bool fullOnly)
{
    Layout(nullptr, nullptr);
    const i32 viewHeight = m_bounds.height;
    i32 sum = 0;
    u16 n = 0;
    for (u32 i = m_topLine; i < m_lines.Count() && sum < viewHeight; ++i, ++n)
        sum += m_lines[i].height;
    if (fullOnly && sum > viewHeight && n > 0)
        --n;
    return n;
}

// The two lines may come in either order, and the later one's own height is not counted. 0 means
// either no distance or one larger than the view.
u16 CTextView::HeightBetween(u16 a, u16 b) const
{
    const u32 from = std::min(a, b), to = std::min<u32>(std::max(a, b), m_lines.Count());
    u32 sum = 0;
    for (u32 i = from; i < to; ++i)
        sum += m_lines[i].height;
    return sum > static_cast<u32>(std::max<i32>(m_bounds.height, 0)) ? 0 : static_cast<u16>(sum);
}

// Looks first among the anchors already met, then lays out further lines until the mark turns up.
// If it never does, the outputs are left untouched.
bool CTextView::FindAnchor(u16 id, u16* outLine, u16* outOffset)
{
    for (const TextAnchor& anchor : m_anchors) {
        if (anchor.id == id) {
            *outLine = anchor.line;
            *outOffset = anchor.offset;
            return true;
        }
    }
    TextAnchor key{id, 0, 0};
    u8 found = 0;
    Layout(&key, &found);
    if (!found)
        return false;
    *outLine = key.line;
    *outOffset = key.offset;
    return true;
}

// This has to lay out the whole text, expanding each tag it reaches, so it can cost far more than
// the other questions. Heights beyond 16 bits are given as 0xFFFF.
u16 CTextView::TotalHeight()
{
    LayoutAll();
    u32 sum = 0;
    for (const TextLine& line : m_lines)
        sum += line.height;
    return static_cast<u16>(std::min<u32>(sum, 0xFFFF));
}

u16 CTextView::GetTopLineHeight()
{
    Layout(nullptr, nullptr);
    return m_topLine < m_lines.Count() ? m_lines[m_topLine].height : 0;
}
