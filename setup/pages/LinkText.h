// A static text of a page drawn as a link: pure blue on the page's own background, and the
// hand cursor while the pointer is over it, the cursor in use before put back on leaving.
// The page passes its messages through Handle first.
#pragma once

#include "host/win/WinUser.h"

class CWnd;

class CLinkText {
public:
    explicit CLinkText(int controlId) : m_controlId(controlId) {}
    ~CLinkText() { RestoreCursor(); }
    CLinkText(const CLinkText&) = delete;
    CLinkText& operator=(const CLinkText&) = delete;

    // True when the message was the link's; `*result` then holds the answer.
    bool Handle(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

private:
    void RestoreCursor();

    int m_controlId;
    HCURSOR m_savedCursor;  // the cursor before the pointer came over the link; none when away
};
