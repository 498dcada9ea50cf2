// The text view's drawing: the lines from the top line, each word in pieces that the
// decorators colour, with fills, text lines and decorator lines.
#include <algorithm>
#include <cstdint>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/ScrollBarGadget.h"
#include "PAL/textview/TextDecorator.h"
#include "PAL/textview/MarkupToken.h"
#include "PAL/textview/TextView.h"

namespace {

// The primitives' rectangles cover one pixel more each way; the view's boxes are exact.
void FillBox(CUiServices* ui, i32 x, i32 y, i32 width, i32 height, bool erase)
{
    // An empty or negative box must stop here because the sizes handed on are one less than asked:
    // a width of 0 would go out as -1. A box 10 wide is passed as 9, and the primitive's extra
    // pixel makes it 10 again.
    if (width <= 0 || height <= 0)
        return;
    const PalRect r{static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(width - 1),
                    static_cast<i16>(height - 1)};
    if (erase)
        ui->EraseRect(&r, 0);
    else
        ui->FillRect(&r, 0);
}

// The pattern bytes of the decorator line kinds 2..5: upper line, lower line.
bool DecoratorPattern(u32 kind, u8* upper, u8* lower)
{
    // For any other kind both outputs stay unset, so they may be read only after a true result.
    switch (kind) {
    case 2: *upper = 0xAA; *lower = 0; return true;
    case 3: *upper = 0xCC; *lower = 0; return true;
    case 4: *upper = 0xAA; *lower = 0x55; return true;
    case 5: *upper = 0xCC; *lower = 0x33; return true;
    default: return false;
    }
}

// Rests the line on the bottom edge of the text line, first solid and then, for kinds 2 to 5,
// overlaid with a pattern in the same place. Kinds 4 and 5 are two pixels high: with lineBottom 40
// they take rows 38 and 39, the others row 39 alone. The caller sets the fore colour beforehand.
void DrawDecoratorLine(CUiServices* ui, u32 kind, i32 x, i32 width, i32 lineBottom)
{
    if (width <= 0)
        return;
    const bool doubled = kind == 4 || kind == 5;
    const i32 y = lineBottom - (doubled ? 2 : 1);
    const auto x1 = static_cast<i16>(x), x2 = static_cast<i16>(x + width - 1);
    ui->DrawLine(x1, static_cast<i16>(y), x2, static_cast<i16>(y));
    if (doubled)
        ui->DrawLine(x1, static_cast<i16>(y + 1), x2, static_cast<i16>(y + 1));
    u8 upper, lower;
    if (!DecoratorPattern(kind, &upper, &lower))
        return;
    // The pattern is set between push and pop so that it does not stay behind for later drawing.
    WinPushDrawState();
    u8 pattern[8];
    std::fill(pattern, pattern + 8, upper);
    WinSetPattern(pattern);
    ui->FillLine(x1, static_cast<i16>(y), static_cast<i16>(x + width), static_cast<i16>(y));
    if (doubled) {
        std::fill(pattern, pattern + 8, lower);
        WinSetPattern(pattern);
        ui->FillLine(x1, static_cast<i16>(y + 1), static_cast<i16>(x + width), static_cast<i16>(y + 1));
    }
    WinPopDrawState();
}

}  // namespace

// Calls the window only when a colour differs from the one remembered. This holds only while the
// m_dc fields match what the window really has, so code that sets a window colour directly must
// update the field too, as DrawTextLineInOrder does for the paragraph colour.
void CTextView::SetDrawColours(u32 text, u32 back)
{
    if (text != m_dcTextColour) {
        m_dcTextColour = text;
        WinSetTextColor(text);
    }
    if (back != m_dcBackColour) {
        m_dcBackColour = back;
        WinSetBackColor(back);
    }
}

// Works by the same remembered-colour rule as SetDrawColours, for the colour of fills and lines.
void CTextView::SetFore(u32 colour)
{
    if (colour != m_dcForeColour) {
        m_dcForeColour = colour;
        WinSetForeColor(colour);
    }
}

// Layout comes first so that the lines from the top one exist. UINT32_MAX sets no end line, so
// drawing stops at the view's height or the last line laid out.
void CTextView::Draw()
{
    Layout(nullptr, nullptr);
    DrawLinesFrom(m_topLine, UINT32_MAX, 0, kScrollEraseArea, 0);
}

// Draws the lines from first up to but not including end, with y counted from the view's top.
// Drawing goes on between ScrollRect and EndScrollRect, and the window's three colours are put
// back at the end.
void CTextView::DrawLinesFrom(u32 first, u32 end, i32 y, u16 mode, i16 dy)
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    const u32 savedBack = WinSetBackColor(m_background);
    const u32 savedText = WinSetTextColor(0);
    const u32 savedFore = WinSetForeColor(0);
    // The remembered colours are brought in line with the three just set. Otherwise SetDrawColours
    // and SetFore could skip a call that is needed.
    m_dcBackColour = m_runBackColour = m_background;
    m_dcTextColour = m_runTextColour = m_dcForeColour = 0;
    ComputeTextRect(&m_textRect);
    const TextFontMetrics::Pass pass(m_fontMetrics);
    ScrollRectContext context;
    ui->ScrollRect(&context, &m_textRect, true, mode, 0, dy);
    if (first < m_lines.Count()) {
        // The stored run is looked up for the first line only. Each DrawTextLine leaves the state
        // as it is at its line's end, which is what the next line starts with.
        TextRunStyle state = m_runs[m_lines[first].run];
        ApplyRunToDrawState(&state, kChangeAll);
        // A line that starts inside the view is drawn even if its lower part reaches past the
        // bottom edge.
        for (u32 i = first; i < std::min(end, m_lines.Count()) && y < m_bounds.height; ++i) {
            DrawTextLine(static_cast<i16>(y), static_cast<u16>(i), &state, mode == kScrollEraseArea);
            m_lines[i].drawn = 1;
            y += m_lines[i].height;
        }
    }
    // Only a scroll down plays the effect; a redraw in place or a scroll up shows at once.
    const u16 effect = dy < 0 && mode != kScrollEraseArea ? static_cast<u16>(m_scrollEffect) : 0;
    // Only effect 1 is given a distance: a dy of -30 passes 30, while the other effects get 0.
    ui->EndScrollRect(&context, effect, effect == 1 ? static_cast<i16>(-dy) : 0, 0);
    if (m_scrollBar)
        m_scrollBar->UpdateScrollBar();
    WinSetBackColor(savedBack);
    WinSetTextColor(savedText);
    WinSetForeColor(savedFore);
}

// Hebrew letters of the Hebrew variant of the default family (its byte table puts them at
// 0xE0..0xFA) make a word read right to left.
bool CTextView::IsRightToLeftWord(const TextRunStyle& state, const u8* text, u32 length)
{
    constexpr u16 kHebrewFontClass = 2;
    // The byte range stands for Hebrew letters only under this font, so the style is tested before
    // the text. One such byte is enough to turn the whole word.
    if (state.fontId > 1 || state.fontClass != kHebrewFontClass)
        return false;
    for (u32 i = 0; i < length; ++i)
        if (text[i] >= 0xE0 && text[i] <= 0xFA)
            return true;
    return false;
}

// Works out how far each word of the line must move so that neighbouring right-to-left words are
// seen in reverse order. It leaves m_wordShifts either empty, meaning that nothing moves, or with
// one entry for each visible word. The caller empties the list when done with the line.
void CTextView::PlaceRightToLeftWords(i16 y, u16 lineIndex, const TextRunStyle& state)
{
    m_wordShifts.Resize(0);
    const TextLine& line = m_lines[lineIndex];
    bool any = false;
    // This quick scan ignores fonts and markup. A false match costs only a measuring pass, since
    // IsRightToLeftWord decides for each word later.
    for (u32 i = line.offset; i < line.offset + line.length && !any; ++i)
        any = m_text[i] >= 0xE0 && m_text[i] <= 0xFA;
    if (!any)
        return;
    // A pass that draws nothing records where each word goes in stored order.
    TextRunStyle measured = state;
    PalRect clip;
    WinGetClip(&clip);
    const PalRect nothing{0, 0, 0, 0};
    // The measuring pass runs the ordinary line code, which may still erase the line's box, so an
    // empty clip keeps that off the screen.
    WinSetClip(&nothing);
    m_wordPlaces.Resize(0);
    m_placingWords = true;
    DrawTextLineInOrder(y, lineIndex, &measured, true);
    m_placingWords = false;
    WinSetClip(&clip);
    // The measuring pass leaves the draw state at the style of the line's end, so the style of its
    // start is applied again for the pass that follows.
    ApplyRunToDrawState(&state, kChangeAll);
    const u32 count = m_wordPlaces.Count();
    bool reordered = false;
    // Each word first gets a shift of 0, so the two lists share one index. If an entry can't be
    // added the list is emptied, and the words stay in stored order.
    for (u32 i = 0; i < count; ++i) {
        if (!m_wordShifts.Append(0)) {
            m_wordShifts.Resize(0);
            return;
        }
    }
    for (u32 first = 0; first < count;) {
        if (!m_wordPlaces[first].rightToLeft) {
            ++first;
            continue;
        }
        u32 last = first;
        while (last + 1 < count && m_wordPlaces[last + 1].rightToLeft)
            ++last;
        // Mirrored within the span the run's words take, spaces included.
        const i32 left = m_wordPlaces[first].x;
        const i32 right = m_wordPlaces[last].x + m_wordPlaces[last].width;
        for (u32 k = first; k <= last; ++k) {
            const WordPlace& word = m_wordPlaces[k];
            // The word's distance from the span's left end becomes its distance from the right
            // end. With words at 10 (20 wide) and 35 (30 wide) the span is 10 to 65: the first
            // shifts by 35 to 45, the second by -25 to 10, and the gap of 5 between them is kept.
            m_wordShifts[k] = left + right - (word.x + word.width) - word.x;
            reordered = reordered || m_wordShifts[k] != 0;
        }
        first = last + 1;
    }
    // A right-to-left word standing alone mirrors onto itself with shift 0, so a line with only
    // such words needs no list.
    if (!reordered)
        m_wordShifts.Resize(0);
}

// Placing must come before drawing, as the drawing reads the shifts, and the list is emptied so
// that no other line uses them. The state goes in as the style at the line's start and comes back
// as the style at its end.
void CTextView::DrawTextLine(i16 y, u16 lineIndex, TextRunStyle* state, bool areaErased)
{
    PlaceRightToLeftWords(y, lineIndex, *state);
    DrawTextLineInOrder(y, lineIndex, state, areaErased);
    m_wordShifts.Resize(0);
}

// Walks the line's markup with a pen position, drawing each word and applying each style code on
// the way. Gaps, widths and line starts follow the same arithmetic as LayoutLine and HitTestLine,
// so a change to one of them has to be made in all three, or words leave their measured places and
// taps miss them.
void CTextView::DrawTextLineInOrder(i16 y, u16 lineIndex, TextRunStyle* state, bool areaErased)
{
    CUiServices* ui = UiServices();
    const TextLine line = m_lines[lineIndex];
    m_hitWordLength = 0;
    const i32 baseY = y + line.base;
    const i32 boxY = m_bounds.y + y;
    // Trailing spaces belong to the line but take no part in drawing, so they open no gap behind
    // the last word.
    u32 end = line.offset + line.length;
    while (end > line.offset && m_text[end - 1] == ' ')
        --end;
    i32 x0 = LineStartX(*state, line.paragraphStart);
    i32 penX = m_bounds.x + line.alignOffset + x0;
    // Reads the style and font anew at each call, so it has to be called again after every style
    // change that is applied.
    auto charTop = [&] { return baseY - FontMetrics().lineHeight + state->rise + m_bounds.y; };
    i32 top = charTop();
    TextFontMetrics::Metrics m = FontMetrics();

    m_dcBackColour = m_runBackColour = state->paraColour;
    WinSetBackColor(state->paraColour);
    // The line's whole box is erased unless the area is already erased, the paragraph has the
    // view's background and the text rectangle is as wide as the view.
    if (!areaErased || state->paraColour != m_background || m_textRect.width != m_bounds.width)
        FillBox(ui, m_bounds.x, boxY, m_bounds.width, line.height, true);

    // Holds the attributes of the latest piece beyond its word, because they also colour the gap
    // behind it and the rest of the line.
    TextAttributes last{};
    bool havePiece = false, marginFilled = false, afterSpace = false, previousItalic = false;
    bool gapGiven = false;  // a hidden run right after the spaces took the gap
    u32 words = 0, gapNumber = 0;
    i32 gapStartX = penX;
    u32 gapLineColour = 0;
    u32 pos = line.offset;
    bool stop = false;
    while (!stop && pos < end) {
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, m_text + end, &t) - m_text);
        if (t.kind == kMarkupEnd)
            break;
        const bool visibleWord = t.kind == kMarkupText && !state->hidden;
        // The gap is added when the next word or style code arrives, not when the space is seen,
        // because its width depends on the style in force there. The gapGiven flag keeps a style
        // code and the word behind it from both adding it.
        if ((visibleWord || t.kind == kMarkupStyleLetter) && afterSpace && words > 0 && !gapGiven) {
            const bool italic = state->IsItalic();
            // An italic word on either side takes a quarter off the gap: with a space of 8 and a
            // quarter of 2, two italic words stand 4 apart before justification.
            const i32 gap = m.spaceWidth - (italic ? m.quarter : 0) - (previousItalic ? m.quarter : 0);
            const i32 oldPen = penX;
            ++gapNumber;
            gapStartX = penX;
            penX += gap + line.justifyExtra + (gapNumber <= line.justifyRemainder ? 1 : 0);
            if (havePiece && (last.flags & kAttrFillGap) && penX != oldPen) {
                SetFore(last.entries[4].colour);
                FillBox(ui, oldPen, boxY, penX - oldPen, line.height, false);
                gapLineColour = last.entries[6].colour;
            }
            gapGiven = true;
        }
        switch (t.kind) {
        case kMarkupText: {
            if (state->hidden)
                break;
            // The line's bytes end where the layout broke it, so every word here fits.
            const bool italic = state->IsItalic();
            const i32 w = m_fontMetrics.CharsWidth(ui, t.text, static_cast<u16>(t.length)) +
                          (italic ? m.overhang : 0);
            const u32 wordOffset = static_cast<u32>(t.text - m_text);
            const bool rightToLeft = IsRightToLeftWord(*state, t.text, t.length);
            // Entries are added in the order of the words counter, which is also the index by
            // which the drawing pass finds a word's shift.
            if (m_placingWords)
                m_wordPlaces.Append({penX, w, rightToLeft});
            // The word's place in reading order; the pen goes on in stored order.
            const i32 wordX = penX + (words < m_wordShifts.Count() ? m_wordShifts[words] : 0);
            i32 pieceX = 0;
            // Placing the words needs only where each one goes: nothing is decorated or drawn.
            for (u32 o = 0; o < t.length && !m_placingWords;) {
                // Each piece starts from the colours of the current style and the whole rest of
                // the word. The decorators then change the same structure in turn, so a later one
                // sees and may replace what an earlier one set, including the piece's length.
                TextAttributes a{};
                a.entries[0].colour = m_runTextColour = state->textColour;
                a.entries[1].colour = m_runBackColour;
                a.entries[2].colour = state->lineInTextColour ? state->textColour : state->lineColour;
                a.entries[3].colour = a.entries[4].colour = a.entries[5].colour = m_runBackColour;
                a.entries[6].colour = havePiece ? last.entries[6].colour : 0;
                a.length = static_cast<u16>(t.length - o);
                for (CTextDecorator* decorator : m_decorators)
                    decorator->DecorateWord(t.text, static_cast<u16>(o), static_cast<u16>(t.length - o),
                                            static_cast<u16>(wordOffset + o), &a);
                // At least one byte is taken even if a decorator sets the length to 0, so the loop
                // always moves on, and never more than the word has left.
                const u32 length = std::clamp<u32>(a.length, 1, t.length - o);
                SetDrawColours(a.entries[0].colour, a.entries[1].colour);
                const bool wholeWord = o == 0 && length == t.length;
                // A split word is measured piece by piece, and the italic overhang goes only to
                // the piece that ends the word.
                const i32 pieceWidth =
                    wholeWord ? w
                              : m_fontMetrics.CharsWidth(ui, t.text + o, static_cast<u16>(length)) +
                                    (italic && o + length == t.length ? m.overhang : 0);
                // The pieces of a right-to-left word, split where a decoration ends, are seen from
                // its right end leftwards, as its letters are.
                const i32 pieceLeft = wordX + (rightToLeft ? w - pieceX - pieceWidth : pieceX);
                // The space left of the text is filled at most once a line, and only by the first
                // piece of the first word.
                if ((a.flags & kAttrFillMargin) && !marginFilled && words == 0 && o == 0 && penX > m_bounds.x) {
                    SetFore(a.entries[3].colour);
                    FillBox(ui, m_bounds.x, boxY, penX - m_bounds.x, line.height, false);
                    marginFilled = true;
                }
                // The box has to be filled before the characters are drawn, or it would cover
                // them.
                if (a.flags & kAttrFillBox) {
                    SetFore(a.entries[1].colour);
                    FillBox(ui, pieceLeft, boxY, pieceWidth, line.height, false);
                }
                ui->FontDrawChars(reinterpret_cast<const char*>(t.text + o), static_cast<i16>(length),
                                  static_cast<i16>(pieceLeft), static_cast<i16>(top));
                const bool firstAfterSpace = o == 0 && afterSpace && words > 0;
                SetFore(a.entries[2].colour);
                // A decorator line takes the place of the style's own line. With kAttrLineUnderGap
                // the gap before the word is underlined first, in the colour kept when the gap was
                // filled.
                if (a.flags & kAttrDecoratorLine) {
                    const u32 kind = a.entries[7].colour;
                    if ((a.flags & kAttrLineUnderGap) && firstAfterSpace) {
                        SetFore(gapLineColour);
                        DrawDecoratorLine(ui, kind, gapStartX, penX - gapStartX, boxY + line.height);
                        SetFore(a.entries[2].colour);
                    }
                    DrawDecoratorLine(ui, kind, pieceLeft, pieceWidth, boxY + line.height);
                } else if (state->lineStyle == 2 || state->lineStyle == 3) {
                    const i32 lineY = state->linePosition == 1 ? top + ui->BaseLine() + 1 : top + FontMetrics().lineHeight / 2;
                    // The line starts at the gap's left end, joining this word to the one before,
                    // unless the style limits lines to words.
                    const i32 from = state->lineWordsOnly == 0 && firstAfterSpace ? gapStartX : pieceLeft;
                    const i32 to = pieceLeft + pieceWidth - 1;
                    ui->DrawLine(static_cast<i16>(from), static_cast<i16>(lineY), static_cast<i16>(to),
                                 static_cast<i16>(lineY));
                    if (state->lineStyle == 3)
                        ui->DrawLine(static_cast<i16>(from), static_cast<i16>(lineY + 2), static_cast<i16>(to),
                                     static_cast<i16>(lineY + 2));
                }
                last = a;
                havePiece = true;
                // The pieces' widths add up in stored order for both directions. In a
                // right-to-left word 30 wide, split into 10 and 20, the first piece is drawn at 20
                // and the second, with pieceX now 10, at 0.
                pieceX += pieceWidth;
                o += length;
            }
            // The pen moves by the width of the whole word, not by the sum of its pieces, so
            // decorations can't push later words from the places the layout gave them.
            penX += w;
            ++words;
            previousItalic = italic;
            afterSpace = next < end && m_text[next] == ' ';
            gapGiven = false;
            break;
        }
        case kMarkupStyleLetter: {
            const u32 changes = ApplyStyleLetter(state, t.letter, static_cast<u16>(next), nullptr);
            // The new style has to be applied before the metrics and the top are read again, as
            // both come from the current font.
            ApplyRunToDrawState(state, changes);
            m = FontMetrics();
            top = charTop();
            // Before the first word a code may still change margin or indent, so the pen goes back
            // to the new line start.
            if (words == 0) {
                x0 = LineStartX(*state, line.paragraphStart);
                penX = m_bounds.x + line.alignOffset + x0;
            }
            if (next < end && m_text[next] == ' ')
                afterSpace = true;
            break;
        }
        case kMarkupParagraphBreak:
            if (!state->hidden)
                stop = true;
            break;
        case kMarkupLineBreak:
            if (state->hidden)
                break;
            if (state->breaksAsSpaces)
                afterSpace = true;
            else
                stop = true;
            break;
        default:  // marks and tabs draw nothing
            break;
        }
        pos = next;
    }
    // The style at the line's end: codes after the stop are read without drawing.
    while (pos < line.offset + line.length) {
        // The next line continues from this state without a look at its stored run, so codes
        // behind a stop or after the last visible word must still take effect.
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, m_text + line.offset + line.length, &t) - m_text);
        if (t.kind == kMarkupEnd)
            break;
        if (t.kind == kMarkupStyleLetter)
            ApplyRunToDrawState(state, ApplyStyleLetter(state, t.letter, static_cast<u16>(next), nullptr));
        pos = next;
    }
    // The last piece's fill is carried on to the scroll bar's left edge. If the pen is already
    // past it the width is negative, and FillBox draws nothing.
    if (havePiece && (last.flags & kAttrFillLineEnd)) {
        SetFore(last.entries[5].colour);
        FillBox(ui, penX, boxY, m_bounds.x + m_bounds.width - m_scrollBarWidth - penX, line.height, false);
    }
}
