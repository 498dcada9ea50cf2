/*
 * Turns the mouse and paint messages of a form's drawing area into pen and update events, and
 * paints the form's title band. Pen events reach the form as direct calls, not through the event
 * queue. A paint gets its default handling first and then becomes a redraw update, or a relayout
 * update when m_layoutPending is set. The title bar handles its own size and paint without sending
 * the form any event.
 */
#include "PAL/ApplicationLib/FormClientWindow.h"

#include <algorithm>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/PenPoint.h"
#include "host/gdi/WinGdi.h"

void CFormClientWindow::DispatchPen(u32 type, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // With the drawing area at (0, 16) in the form, a tap at (5, 10) becomes (5, 26).
    MapWindowPoints(m_hWnd, m_form.m_hWnd, &p, 1);
    // The application's message filter has already stored the pen point of a press on the active
    // form, so only moves are stored here.
    if (type == penMoveEvent)
        EvtSetPenPoint(static_cast<i16>(p.x), static_cast<i16>(p.y));
    PalEvent event;
    event.eType = type;
    event.penDown = 1;
    event.screenX = static_cast<i16>(p.x);
    event.screenY = static_cast<i16>(p.y);
    m_form.DispatchEvent(&event);
}

BOOL CFormClientWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        DispatchPen(penDownEvent, lParam);
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        DispatchPen(penUpEvent, lParam);
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        DispatchPen(penMoveEvent, lParam);
        *result = 0;
        return TRUE;
    case WM_PAINT: {
        // The handle is taken before Default runs, so the checks below ask about the window that
        // received the paint, even if it is gone by then.
        HWND self = m_hWnd;
        *result = Default();
        // Painted by the form's own drawing under way, unless a relayout waits; that drawing
        // goes on through a new context, clipped to the windows as they stand now.
        const bool covered = !m_layoutPending && m_form.IsDrawingAll();
        if (covered)
            WinReleaseDrawDC();
        // A window that is not the draw window sends no update and keeps its pending relayout for
        // a later paint.
        if (IsWindow(self) && TheDrawState().DrawWindow() == self && !covered) {
            u16 code = frmRedrawUpdateCode;
            if (m_layoutPending) {
                // Cleared before the dispatch, so that a relayout requested while the form handles
                // this update is not lost.
                m_layoutPending = 0;
                code = frmRelayoutUpdateCode;
            }
            m_form.DispatchUpdate(code);
        }
        return TRUE;
    }
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

BOOL CFormTitleBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SIZE: {
        RECT parent, own;
        ::GetClientRect(::GetParent(m_hWnd), &parent);
        GetClientRect(&own);
        // A changed width brings a nested WM_SIZE; that pass finds the width already right and
        // changes nothing, which ends the recursion.
        MoveWindow(0, 0, parent.right, own.bottom, FALSE);
        *result = Default();
        return TRUE;
    }
    case WM_PAINT:
        Paint();
        *result = 0;
        return TRUE;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void CFormTitleBar::Paint()
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &client, window);
    DeleteObject(window);

    LOGFONTW font;
    HGDIOBJ current = GetCurrentObject(hdc, OBJ_FONT);
    // Without a readable current font the system font is the base; only the weight is changed.
    if (!current || GetObjectW(current, sizeof font, &font) == 0)
        GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&font);
    HGDIOBJ previous = SelectObject(hdc, bold);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_ACTIVECAPTION));
    CString title = GetWindowText();
    // The heading stands on the rule below it: its descenders end just above the line, and
    // only the leading above the capitals gives way when the band is lower than the font.
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    const LONG ruleTop = client.bottom - 1;
    // With a band 15 high, ruleTop is 14. A font height of 16 and leading of 3 give max(-2, -3),
    // so top is -2; a height of 20 gives max(-6, -3), so top stops at -3 and the capitals keep
    // their upper edge.
    const LONG top = std::max<LONG>(ruleTop - metrics.tmHeight, -metrics.tmInternalLeading);
    RECT text{8, top, client.right, ruleTop};
    // DT_NOPREFIX shows an ampersand in the title as it is.
    DrawTextW(hdc, title, title.GetLength(), &text, DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    // The old font goes back first, because an object still selected into a context must not be
    // deleted.
    SelectObject(hdc, previous);
    DeleteObject(bold);

    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(hdc, black);
    MoveToEx(hdc, 0, client.bottom - 1, nullptr);
    // LineTo leaves out its end point, so the rule fills columns 0 to right - 1.
    LineTo(hdc, client.right, client.bottom - 1);
    SelectObject(hdc, oldPen);
    DeleteObject(black);
    EndPaint(m_hWnd, &ps);
}
