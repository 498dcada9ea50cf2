// The child window that covers a form's drawing area: the draw window while its form is
// active, the source of the form's pen events, and the window whose paint turns into
// the form's update.
#pragma once

#include "PAL/system/PalTypes.h"
#include "host/classlib/CWnd.h"

class CPALForm;

class CFormClientWindow : public CWnd {
public:
    explicit CFormClientWindow(CPALForm& form) : m_form(form) {}

    u8 m_layoutPending = 0;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void DispatchPen(u32 type, LPARAM lParam);

    CPALForm& m_form;
};

// The title control of a Pocket PC form: the form's title, bold, across the top.
class CFormTitleBar : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void Paint();
};
