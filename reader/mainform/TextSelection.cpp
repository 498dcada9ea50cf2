// Pen tracking and drawing of the main pane's text selection.
#include "reader/mainform/TextSelection.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/drawing/SystemStubs.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/DecoratorColours.h"
#include "content/formatters/FormatterHost.h"
#include "host/win/WinUser.h"

namespace {

// The selection whose edge step is waiting; there is one main pane, so one at a time.
CTextSelection* g_edgeStepOwner = nullptr;

// In these two modes a drag takes whole words; in the others it goes by characters.
bool SelectsWords(u32 tapMode) { return tapMode == 2 || tapMode == 4; }

// Without a host the mode is 0, for which DecorateWord draws no selection.
u32 TapMode() { return g_pFormatterHost ? g_pFormatterHost->GetTapMode() : 0; }

// A colour that is set becomes its opposite; "none" stays none.
void Invert(TextAttributeEntry* entry)
{
    // Values above 0xFFFFFF mean no colour. Black becomes white, and a second inversion restores
    // the first colour.
    if (entry->colour <= 0xFFFFFF)
        entry->colour = 0xFFFFFF - entry->colour;
}

// A character range starts one before the given position; 0 stays 0 rather than wrapping to 65535.
u16 StartBefore(u32 p) { return static_cast<u16>(p == 0 ? 0 : p - 1); }

}  // namespace

// The timer callback finds the selection through a global pointer, which must not outlive the
// object.
CTextSelection::~CTextSelection() { CancelEdgeStep(); }

void CTextSelection::Reset()
{
    // The range is cleared below without marking the view dirty, unlike in SelectRange.
    CancelEdgeStep();
    m_tracking = 0;
    m_anchor = 0;
    m_anchorLength = 0;
    m_lastScroll = 0;
    m_start = 0;
    m_end = 0;
    m_penHeld = 0;
}

void CTextSelection::DecorateWord(const u8*, u16 offset, u16, u16 textPos, TextAttributes* io)
{
    if (TapMode() == 0)
        return;
    const u32 p = textPos;
    const u32 start = m_start, end = m_end;
    if (start <= p && p < end) {
        Invert(&io->entries[0]);
        Invert(&io->entries[1]);
        Invert(&io->entries[2]);
        // The fill before the word joins it to the selected words on its left.
        if (i32(start) < i32(p) - offset) {
            // Entry 1 is already inverted here, so the fill matches the selected words. The signed
            // compare keeps an offset greater than the position from wrapping.
            io->entries[3].colour = io->entries[1].colour;
            io->flags |= kAttrFillMargin;
        }
        ApplyRangeEnd(io, p, end, false);
    } else if (p < start && start - p < io->length) {
        // Cuts a run that reaches into the selection at its start: position 10, length 8 and start
        // 14 leave a length of 4.
        io->length = static_cast<u16>(start - p);
    }
}

void CTextSelection::SelectRange(u16 start, u16 end)
{
    // The view compares the old range with the new, so this must come before the fields are
    // overwritten.
    if (m_view)
        m_view->MarkDirtyIfChanged(m_start, m_end, start, end);
    m_start = start;
    m_end = end;
}

void CTextSelection::Extend(u16 wordOffset, u16 wordLength, u16 charNumber)
{
    if (SelectsWords(TapMode())) {
        // The anchor word stays selected in both directions. With an anchor at 20 of length 5, a
        // word at 30 of length 4 gives 20 to 34, and one at 10 gives 10 to 25.
        const u32 q = u32(wordOffset) + wordLength;
        if (m_anchor <= q)
            SelectRange(m_anchor, static_cast<u16>(q));
        else
            SelectRange(wordOffset, static_cast<u16>(m_anchor + m_anchorLength));
        return;
    }
    // With the anchor at 50, a pen at 60 selects 49 to 60 and a pen at 45 selects 44 to 50.
    const u32 q = u32(wordOffset) + charNumber;
    if (q < m_anchor)
        SelectRange(StartBefore(q), m_anchor);
    else
        SelectRange(StartBefore(m_anchor), static_cast<u16>(q));
}

bool CTextSelection::Track(i16 x, i16 y, u16 eventType)
{
    const bool starts = eventType == penDownEvent || eventType == textViewTapEvent;
    if ((!m_tracking && !starts) || !m_view)
        return false;
    CUiServices* ui = m_view->UiServices();
    PalRect bounds = m_view->Bounds();
    if (ui)
        ui->AdjustCoordinates(3, 4, &bounds.x);
    // The unclamped point is kept for the edge step, which must again be seen as outside the view.
    const i16 givenX = x, givenY = y;
    const bool inside =
        x >= bounds.x && x < bounds.x + bounds.width && y >= bounds.y && y < bounds.y + bounds.height;
    // A pen-down starts afresh wherever the last drag ended.
    if (starts) {
        CancelEdgeStep();
        m_penHeld = 0;
    }
    // A drag must begin inside the view. Once held, the pen may leave it: the point is pulled one
    // pixel inside so that it can still hit text, and only the top and bottom edges scroll.
    Edge edge = Edge::None;
    if (!m_penHeld) {
        if (!inside)
            return false;
    } else {
        if (x <= bounds.x)
            x = static_cast<i16>(bounds.x + 1);
        else if (x >= bounds.x + bounds.width)
            x = static_cast<i16>(bounds.x + bounds.width - 1);
        if (y <= bounds.y) {
            y = static_cast<i16>(bounds.y + 1);
            edge = Edge::Above;
        } else if (y >= bounds.y + bounds.height) {
            y = static_cast<i16>(bounds.y + bounds.height - 1);
            edge = Edge::Below;
        }
    }
    const u32 now = TimGetTicks();
    const u32 stepTicks = SysTicksPerSecond() / 3;
    // A zero m_lastScroll means no step yet in this drag, so the first one is immediate. At 1000
    // ticks a second the later ones are 333 ticks apart.
    const bool throttled = edge != Edge::None && m_lastScroll != 0 && now - m_lastScroll < stepTicks;

    auto hitTest = [&](u16* wordOffset, u16* wordLength, u16* charNumber) {
        // Going through u16 keeps a negative x from spreading its sign into the half that holds y.
        const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
        i16 rect[4];
        const bool onWord = m_view->HitTest(point, wordOffset, rect, charNumber);
        *wordLength = onWord ? m_view->HitWordLength() : 0;
    };
    u16 wordOffset = 0, wordLength = 0, charNumber = 0;
    hitTest(&wordOffset, &wordLength, &charNumber);

    switch (eventType) {
    // Ends the drag but keeps the selected range and m_tracking.
    case penUpEvent:
        CancelEdgeStep();
        m_anchor = 0;
        m_anchorLength = 0;
        m_lastScroll = 0;
        m_penHeld = 0;
        return false;
    case penDownEvent:
    case textViewTapEvent:
        m_lastScroll = 0;
        m_tracking = 1;
        m_penHeld = 1;
        if (SelectsWords(TapMode())) {
            m_anchor = wordOffset;
            m_anchorLength = wordLength;
            SelectRange(wordOffset, static_cast<u16>(wordOffset + wordLength));
        } else {
            // A character drag starts with the one character before the pen; at position 0 the
            // range is empty.
            const u32 p = u32(wordOffset) + charNumber;
            m_anchor = static_cast<u16>(p);
            SelectRange(StartBefore(p), static_cast<u16>(p));
        }
        return true;
    case penMoveEvent: {
        if (!m_penHeld)
            return false;
        CancelEdgeStep();
        bool scrolled = false;
        if (edge != Edge::None && !throttled) {
            m_view->ScrollBy(edge == Edge::Below ? 1 : -1);
            scrolled = true;
            // After the scroll other text lies under the same point, so the word is looked up
            // again.
            hitTest(&wordOffset, &wordLength, &charNumber);
        }
        Extend(wordOffset, wordLength, charNumber);
        if (edge == Edge::None)
            return true;
        // The scroll drew the lines it brought in; a changed selection redraws the rest.
        m_view->RedrawIfDirty();
        // A step just made waits the full 333 ticks; a move 100 ticks after it waits 233. The
        // difference cannot go below zero, because an edge move that did not scroll was throttled.
        if (scrolled)
            m_lastScroll = now;
        // The next step waits for the rest of its third of a second; the pen's own moves
        // and every other message are served in between.
        ArmEdgeStep(givenX, givenY, stepTicks - (now - m_lastScroll));
        return false;
    }
    default:
        return false;
    }
}

void CTextSelection::ArmEdgeStep(i16 x, i16 y, u32 delay)
{
    CancelEdgeStep();
    m_edgeX = x;
    m_edgeY = y;
    // With no window, the system picks the timer's ID and calls the function from the thread's
    // message loop. If no timer is created, the next step waits for a pen move.
    m_edgeTimer = SetTimer(HWND(), 0, delay, &CTextSelection::OnEdgeStepTimer);
    if (m_edgeTimer)
        g_edgeStepOwner = this;
}

void CTextSelection::CancelEdgeStep()
{
    if (m_edgeTimer)
        KillTimer(HWND(), m_edgeTimer);
    m_edgeTimer = 0;
    // Another selection's waiting step is left alone.
    if (g_edgeStepOwner == this)
        g_edgeStepOwner = nullptr;
}

void CTextSelection::OnEdgeStepTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    CTextSelection* owner = g_edgeStepOwner;
    // A timer message already queued can still arrive after KillTimer, so the ID must match the
    // step now waiting.
    if (!owner || owner->m_edgeTimer != timer) {
        KillTimer(HWND(), timer);
        return;
    }
    i16 point[2] = {owner->m_edgeX, owner->m_edgeY};
    // System timers repeat until killed, so this one is stopped to make a single step; the point
    // was copied first.
    owner->CancelEdgeStep();
    if (!owner->m_penHeld || !owner->m_view)
        return;
    if (CUiServices* ui = owner->m_view->UiServices())
        ui->AdjustCoordinates(3, 2, point);
    // The step is queued as a pen move at the held point. When it reaches Track, that scrolls and
    // arms the next, until the pen lifts or returns inside.
    PalEvent move;
    move.eType = penMoveEvent;
    move.penDown = 1;
    move.screenX = point[0];
    move.screenY = point[1];
    EvtAddEventToQueue(&move);
}
