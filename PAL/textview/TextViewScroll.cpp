// Scrolling of the text view: by lines with the picture moved by pixels where it can be,
// to marks and to the end, and the range its scroll bar shows.
#include <algorithm>
#include <cstdint>

#include "PAL/drawing/UiServices.h"
#include "PAL/textview/TextView.h"

void CTextView::ScrollBy(i16 deltaLines, u16)
{
    i32 delta = deltaLines;
    if (!IsScrollable(m_scrollBarID))
        delta = -static_cast<i32>(m_topLine);
    if (delta == 0)
        return;
    if (m_lines.Count() == 0)
        Layout(nullptr, nullptr);
    const u32 oldTop = m_topLine;
    u32 target;
    if (delta > 0) {
        // Lay out from the last line on until the target line exists.
        while (m_lines.Count() <= oldTop + delta && !m_layoutComplete) {
            const u32 before = m_lines.Count();
            m_topLine = static_cast<u16>(before ? before - 1 : 0);
            Layout(nullptr, nullptr);
            if (m_lines.Count() == before)
                break;
        }
        m_topLine = static_cast<u16>(oldTop);
        if (m_lines.Count() == 0)
            return;
        target = std::min<u32>(oldTop + delta, m_lines.Count() - 1);
    } else {
        target = static_cast<u32>(std::max<i32>(static_cast<i32>(oldTop) + delta, 0));
    }
    const u16 h = HeightBetween(static_cast<u16>(oldTop), static_cast<u16>(target));
    m_topLine = static_cast<u16>(target);
    if (h == 0) {
        // Nothing on the screen can be kept.
        Layout(nullptr, nullptr);
        DrawLinesFrom(target, UINT32_MAX, 0, kScrollEraseArea, 0);
        return;
    }
    if (target > oldTop) {
        // The lines that were wholly visible move up by h; the first that was not is drawn
        // at its new place and every line below it.
        Layout(nullptr, nullptr);
        u32 first = target;
        i32 y = 0;
        while (first < m_lines.Count() && y + h + m_lines[first].height <= m_bounds.height)
            y += m_lines[first++].height;
        DrawLinesFrom(first, UINT32_MAX, y, kScrollMoveAndErase, static_cast<i16>(-h));
    } else {
        // The picture moves down by h; only the lines scrolled in are drawn, from the top.
        DrawLinesFrom(target, oldTop, 0, kScrollMoveAndErase, static_cast<i16>(h));
    }
}

void CTextView::MarkDirtyIfChanged(u16 oldStart, u16 oldEnd, u16 newStart, u16 newEnd)
{
    if (oldStart != newStart || oldEnd != newEnd)
        m_redrawPending = 1;
}

void CTextView::RedrawIfDirty()
{
    if (m_redrawPending)
        Draw();
    m_redrawPending = 0;
}

void CTextView::ScrollToAnchor(u16 id)
{
    u16 line, offset;
    if (id != 0xFFFF && FindAnchor(id, &line, &offset))
        ScrollBy(static_cast<i16>(line - m_topLine));
}

void CTextView::ScrollToEnd()
{
    LayoutAll();
    ScrollBy(static_cast<i16>(static_cast<i32>(m_lines.Count()) - m_topLine));
}

i16 CTextView::GetMax(u16)
{
    Layout(nullptr, nullptr);
    const u32 count = m_lines.Count();
    if (count == 0)
        return 0;
    if (!m_layoutComplete)
        return static_cast<i16>(std::max<i32>(GetLineCount() - GetVisibleLineCount(false), 0));
    // The line at the top when the last line is at the bottom.
    u32 sum = 0;
    u32 i = count;
    while (i > 0 && sum + m_lines[i - 1].height <= static_cast<u32>(std::max<i16>(m_bounds.height, 0))) {
        sum += m_lines[i - 1].height;
        --i;
    }
    return static_cast<i16>(std::min(i, count - 1));
}

i16 CTextView::GetPageSize(u16)
{
    Layout(nullptr, nullptr);
    const u16 visible = GetVisibleLineCount(false);
    return static_cast<i16>(visible > 0 ? visible - 1 : 0);
}
