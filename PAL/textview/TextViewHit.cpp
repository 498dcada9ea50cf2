// Hit testing of the text view: the word under a point, the word at an offset, and the
// tap event a pen-down posts for the form to turn into a link.
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/UnalignedField.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/Rectangles.h"
#include "PAL/textview/MarkupToken.h"
#include "PAL/textview/TextView.h"

// Finds the line under the point by adding up heights from the top line, then lets HitTestLine
// find the word. A true result means a word was hit. On false the offset may still tell where in
// the text the point lies, such as a line's end, and it is 0 if the point is outside the view.
bool CTextView::HitTest(u32 point, u16* outOffset, i16 outRect[4], u16* outChars)
{
    if (outChars)
        *outChars = 0;
    *outOffset = 0;
    // The low half holds x and the high half y, both signed: 0x00140032 is x 50, y 20.
    const auto px = static_cast<i16>(point & 0xFFFF);
    const auto py = static_cast<i16>(point >> 16);
    if (!IsVisible() || !RctPtInRectangle(px, py, &m_bounds) || !UiServices())
        return false;
    // The lines may not be laid out yet, and the search below looks only at existing ones.
    Layout(nullptr, nullptr);
    i32 y = 0;
    u32 i = m_topLine;
    for (; i < m_lines.Count() && y < m_bounds.height; ++i) {
        // A point on the border between two lines belongs to the upper one.
        if (py - m_bounds.y <= y + m_lines[i].height) {
            // Measuring needs each style applied to the draw state. From here on there is a single
            // way out, so the pop is always reached.
            WinPushDrawState();
            const TextFontMetrics::Pass pass(m_fontMetrics);
            TextRunStyle state = m_runs[m_lines[i].run];
            ApplyRunToDrawState(&state, kChangeAll);
            // Right-to-left words are seen mirrored within their run: the point is taken back
            // to where the word lies in stored order, and the word's box to where it is seen.
            PlaceRightToLeftWords(static_cast<i16>(y), static_cast<u16>(i), state);
            i32 shift = 0;
            // The order matters here: PlaceRightToLeftWords has just filled the shifts that this
            // call reads, and they are emptied only after the word's box has been moved by the
            // same shift.
            const i32 x = StoredOrderX(px, &shift);
            const bool hit = HitTestLine(static_cast<u16>(i), y, &state, x, outOffset, outRect, outChars);
            if (hit && outRect)
                outRect[0] = static_cast<i16>(outRect[0] + shift);
            m_wordShifts.Resize(0);
            WinPopDrawState();
            return hit;
        }
        y += m_lines[i].height;
    }
    // A point below the last line laid out gets the offset behind that line's bytes, though no
    // word is hit.
    if (i > m_topLine && m_lines.Count() > 0) {
        const TextLine& last = m_lines[m_lines.Count() - 1];
        *outOffset = static_cast<u16>(last.offset + last.length);
    }
    return false;
}

// Undoes the shift of the right-to-left word seen at x. If a word stored at 10, 20 wide, is
// shifted by 35, it is seen from 45 to 65, so a point at 50 becomes 15. Points on other words or
// in gaps come back unchanged with shift 0.
i32 CTextView::StoredOrderX(i32 x, i32* wordShift) const
{
    *wordShift = 0;
    if (m_wordShifts.Count() == 0)
        return x;
    for (u32 k = 0; k < m_wordPlaces.Count() && k < m_wordShifts.Count(); ++k) {
        const WordPlace& word = m_wordPlaces[k];
        const i32 seenX = word.x + m_wordShifts[k];
        // The right end is excluded, so two words that touch never both claim a point.
        if (word.rightToLeft && x >= seenX && x < seenX + word.width) {
            *wordShift = m_wordShifts[k];
            return x - m_wordShifts[k];
        }
    }
    return x;
}

// Repeats the pen movement of DrawTextLineInOrder without drawing, and remembers the latest word
// that starts at or before x. The y passed in is the line's top counted from the view's top, and x
// is in stored order. The state is changed on the way, so the caller passes a copy.
bool CTextView::HitTestLine(u16 lineIndex, i32 y, TextRunStyle* state, i32 x, u16* outOffset, i16 outRect[4],
                            u16* outChars)
{
    CUiServices* ui = UiServices();
    const TextLine line = m_lines[lineIndex];
    m_hitWordLength = 0;
    const u32 lineEnd = line.offset + line.length;
    u32 end = lineEnd;
    while (end > line.offset && m_text[end - 1] == ' ')
        --end;
    i32 x0 = LineStartX(*state, line.paragraphStart);
    i32 penX = m_bounds.x + line.alignOffset + x0;
    TextFontMetrics::Metrics m = FontMetrics();
    bool afterSpace = false, previousItalic = false, gapGiven = false, reachedEnd = true;
    u32 words = 0, gapNumber = 0;
    bool haveCandidate = false;
    u32 candidateOffset = 0, candidateLength = 0;
    u32 pos = line.offset;
    while (pos < end) {
        MarkupToken t;
        const u32 next = static_cast<u32>(TokenizeMarkup(m_text + pos, m_text + end, &t) - m_text);
        if (t.kind == kMarkupEnd)
            break;
        const bool visibleWord = t.kind == kMarkupText && !state->hidden;
        // This must add the same gap as the drawing, justification included, or the pen would
        // drift from the words on screen.
        if ((visibleWord || t.kind == kMarkupStyleLetter) && afterSpace && words > 0 && !gapGiven) {
            const bool italic = state->IsItalic();
            ++gapNumber;
            penX += m.spaceWidth - (italic ? m.quarter : 0) - (previousItalic ? m.quarter : 0) + line.justifyExtra +
                    (gapNumber <= line.justifyRemainder ? 1 : 0);
            gapGiven = true;
        }
        if (visibleWord) {
            // The first word that starts right of the point ends the walk. The word before it
            // stays the candidate, so a point in the gap behind a word counts as that word.
            if (penX > x) {
                reachedEnd = false;
                break;
            }
            const bool italic = state->IsItalic();
            const auto* chars = reinterpret_cast<const char*>(t.text);
            const i32 plain = m_fontMetrics.CharsWidth(ui, t.text, static_cast<u16>(t.length));
            haveCandidate = true;
            candidateOffset = static_cast<u32>(t.text - m_text);
            candidateLength = t.length;
            if (outChars) {
                *outChars = t.length;
                // Counts the characters up to and including the one under the point. With
                // characters 8 wide, a word at 100 and a point at 110, one character reaches only
                // 108, so the answer is 2. Behind the characters, in the overhang or the gap, the
                // full length stands.
                if (x < penX + plain) {
                    u16 n = 1;
                    while (n < t.length && penX + ui->FontCharsWidth(chars, static_cast<i16>(n)) < x)
                        ++n;
                    *outChars = n;
                }
            }
            // The box leaves out the italic overhang, and its x is the place in stored order.
            // HitTest adds the shift for words that are seen elsewhere.
            if (outRect) {
                outRect[0] = static_cast<i16>(penX);
                outRect[1] = static_cast<i16>(m_bounds.y + y + line.base - FontMetrics().lineHeight + state->rise);
                outRect[2] = static_cast<i16>(plain);
                outRect[3] = FontMetrics().lineHeight;
            }
            penX += plain + (italic ? m.overhang : 0);
            ++words;
            previousItalic = italic;
            afterSpace = next < end && m_text[next] == ' ';
            gapGiven = false;
        } else if (t.kind == kMarkupStyleLetter) {
            ApplyRunToDrawState(state, ApplyStyleLetter(state, t.letter, static_cast<u16>(next), nullptr));
            m = FontMetrics();
            // As in drawing, a code before the first word can move the line's start.
            if (words == 0) {
                x0 = LineStartX(*state, line.paragraphStart);
                penX = m_bounds.x + line.alignOffset + x0;
            }
            if (next < end && m_text[next] == ' ')
                afterSpace = true;
        } else if (!state->hidden && (t.kind == kMarkupParagraphBreak ||
                                      (t.kind == kMarkupLineBreak && !state->breaksAsSpaces))) {
            break;
        } else if (t.kind == kMarkupLineBreak && !state->hidden) {
            afterSpace = true;
        }
        pos = next;
    }
    // Without a candidate, either the point lies left of the first word, which gives the line's
    // start, or the line has no visible word, which gives its end.
    if (!haveCandidate) {
        if (outChars)
            *outChars = 0;
        *outOffset = static_cast<u16>(reachedEnd ? lineEnd : line.offset);
        return false;
    }
    // The pen now stands at the start of the word that stopped the walk, or behind the last word.
    // The pixel just before it selects the place right behind the candidate instead of the word
    // itself.
    if (x == penX - 1) {
        if (outChars)
            *outChars = 0;
        *outOffset = static_cast<u16>(candidateOffset + candidateLength);
        return false;
    }
    // A point right of the last word gives the line's end, spaces and break codes included.
    if (reachedEnd && x >= penX) {
        if (outChars)
            *outChars = 0;
        *outOffset = static_cast<u16>(lineEnd);
        return false;
    }
    *outOffset = static_cast<u16>(candidateOffset);
    // The length is kept only for a real hit, as it was set to 0 at the start.
    m_hitWordLength = static_cast<u16>(candidateLength);
    return true;
}

// Goes back from the offset to the word's first byte, then reads forward token by token and copies
// only the text. If size is above 0 the output is a closed string on every path, and it is empty
// whenever the result is false.
bool CTextView::GetWordAt(u16 offset, char* out, u16 size) const
{
    if (size > 0)
        *out = 0;
    // An offset equal to the count is already past the text's last byte.
    if (!m_text || offset >= TextCount() || size == 0)
        return false;
    auto breaks = [](u8 c) { return c == 0 || c == 0x0C || c == 0x0A || c == ' '; };
    // An offset on a space or break holds no word.
    if (breaks(m_text[offset]))
        return false;
    // Style codes don't stop the way back, so an offset in the second half of a word split by a
    // code still yields the whole word.
    u32 start = offset;
    while (start > 0 && !breaks(m_text[start - 1]))
        --start;
    const u8* end = m_text + TextCount();
    const u8* p = m_text + start;
    // The pieces of a word that style codes split are joined, so the word reads as one.
    u32 used = 0;
    for (;;) {
        MarkupToken t;
        p = TokenizeMarkup(p, end, &t);
        if (t.kind == kMarkupText) {
            // The closing NUL has to fit as well: with a size of 8 and 5 bytes used, a piece of 3
            // needs 9, so the output is emptied rather than cut short.
            if (used + t.length + 1u > size) {
                *out = 0;
                return false;
            }
            std::memcpy(out + used, t.text, t.length);
            used += t.length;
            out[used] = 0;
        }
        if (t.kind == kMarkupEnd || t.kind == kMarkupParagraphBreak || t.kind == kMarkupLineBreak ||
            (p < end && *p == ' '))
            return true;
    }
}

// Takes a pen-down only inside the view and only while the view's form is the active window. Other
// events return false and post nothing.
bool CTextView::HandleEvent(PalEvent* event)
{
    if (event->eType != penDownEvent || !RctPtInRectangle(event->screenX, event->screenY, &m_bounds))
        return false;
    // A view without a form gets an empty handle, which the next test turns away.
    HWND formWindow = Form() ? FrmGetFormPtr(Form()->FormID()) : HWND();
    if (!formWindow || formWindow != WinGetActiveWindow())
        return false;
    PostTapEvent(event->screenX, event->screenY);
    return true;
}

// The point is adjusted in place before it is posted, or goes out as it came if there are no UI
// services.
void CTextView::PostTapEvent(i16 x, i16 y)
{
    i16 point[2] = {x, y};
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(3, 2, point);
    PostTextViewTap({m_id, point[0], point[1]});
}

// Must read the same offsets that MakeTextViewTapEvent writes: three 16-bit fields at bytes 0, 2
// and 4.
TextViewTap ReadTextViewTap(const PalEvent& event)
{
    return {LoadField<u16>(event.data.raw, 0), LoadField<i16>(event.data.raw, 2), LoadField<i16>(event.data.raw, 4)};
}

PalEvent MakeTextViewTapEvent(const TextViewTap& tap)
{
    PalEvent event;
    event.eType = textViewTapEvent;
    StoreField(event.data.raw, 0, tap.viewID);
    StoreField(event.data.raw, 2, tap.x);
    StoreField(event.data.raw, 4, tap.y);
    return event;
}

// The result is that of the event queue, so false means the tap was not queued.
bool PostTextViewTap(const TextViewTap& tap)
{
    PalEvent event = MakeTextViewTapEvent(tap);
    return EvtAddEventToQueue(&event);
}
