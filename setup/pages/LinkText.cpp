/*
 * Makes a static control look like a link, with blue text and a hand cursor, by answering messages
 * its page passes on.
 */
#include "setup/pages/LinkText.h"

#include "host/classlib/CWnd.h"
#include "host/gdi/WinGdi.h"

bool CLinkText::Handle(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    HWND link = page.GetDlgItem(m_controlId);
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        if (HWND(static_cast<std::uint32_t>(lParam)) != link)
            return false;
        *result = page.Default();
        HDC hdc(static_cast<std::uint32_t>(wParam));
        SetTextColor(hdc, RGB(0, 0, 255));
        SetBkMode(hdc, TRANSPARENT);
        return true;
    }
    case WM_SETCURSOR:
        if (HWND(static_cast<std::uint32_t>(wParam)) == link) {
            HCURSOR previous = SetCursor(LoadCursorW(HINSTANCE(), IDC_HAND));
            // Saved only once: on later moves over the link the previous cursor is already the
            // hand.
            if (!m_savedCursor)
                m_savedCursor = previous;
            *result = TRUE;
            return true;
        }
        RestoreCursor();
        return false;
    case WM_DESTROY:
        RestoreCursor();
        return false;
    default:
        return false;
    }
}

void CLinkText::RestoreCursor()
{
    if (!m_savedCursor)
        return;
    SetCursor(m_savedCursor);
    // Emptied so that a second call does nothing.
    m_savedCursor = HCURSOR();
}
