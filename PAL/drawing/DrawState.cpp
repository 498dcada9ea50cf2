#include "PAL/drawing/DrawState.h"

#include "host/win/WinUser.h"

namespace {

constexpr int kFormClientWindowID = 10000;

}  // namespace

void FormStack::RemoveFormID(u16 formID)
{
    for (u32 i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].formID == formID) {
            m_entries.Remove(i);
            return;
        }
    }
}

void FormStack::RemoveWindow(HWND window)
{
    for (u32 i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].window == window) {
            m_entries.Remove(i);
            return;
        }
    }
}

const FormStackEntry* FormStack::Top() const
{
    return m_entries.Count() ? &m_entries[m_entries.Count() - 1] : nullptr;
}

const FormStackEntry* FormStack::FindFormID(u16 formID) const
{
    for (u32 i = m_entries.Count(); i-- > 0;)
        if (m_entries[i].formID == formID)
            return &m_entries[i];
    return nullptr;
}

const FormStackEntry* FormStack::FindWindow(HWND window) const
{
    for (u32 i = m_entries.Count(); i-- > 0;)
        if (m_entries[i].window == window)
            return &m_entries[i];
    return nullptr;
}

void DrawState::SetActiveForm(HWND formWindow)
{
    if (formWindow == m_activeForm)
        return;
    SetDrawWindow(formWindow ? GetDlgItem(formWindow, kFormClientWindowID) : HWND());
    m_activeForm = formWindow;
    if (formWindow)
        ShowWindow(formWindow, SW_SHOWNORMAL);
}

HWND DrawState::SetDrawWindow(HWND window)
{
    HWND previous = m_drawWindow;
    if (window != m_drawWindow) {
        ReleaseDC();
        m_drawWindow = window;
    }
    return previous;
}

HDC DrawState::AcquireDC()
{
    if (!m_dc && m_drawWindow)
        m_dc = GetWindowDC(m_drawWindow);
    return m_dc;
}

void DrawState::ReleaseDC()
{
    if (!m_dc)
        return;
    ::ReleaseDC(m_drawWindow, m_dc);
    m_dc = HDC();
}

DrawState& TheDrawState()
{
    static DrawState state;
    return state;
}

void WinSetActiveForm(HWND formWindow) { TheDrawState().SetActiveForm(formWindow); }

HWND FrmGetActiveForm() { return TheDrawState().ActiveForm(); }

HWND WinSetDrawWindow(HWND window) { return TheDrawState().SetDrawWindow(window); }

HWND WinGetDrawWindow() { return TheDrawState().DrawWindow(); }

void WinReleaseDrawDC() { TheDrawState().ReleaseDC(); }

void FrmRegisterFormWindow(u16 formID, HWND formWindow) { TheDrawState().Forms().Push(formID, formWindow); }

void FrmUnregisterFormWindow(u16 formID) { TheDrawState().Forms().RemoveFormID(formID); }
