// The one global drawing state behind the Palm-style Win, Fnt and Frm calls: the open
// form windows, the active form, the draw window and the device context held for it.
#pragma once

#include "PAL/ApplicationLib/GrowArray.h"
#include "PAL/ApplicationLib/PalEvent.h"
#include "host/win/WinTypes.h"

struct FormStackEntry {
    u16 formID;
    HWND window;
};
static_assert(sizeof(FormStackEntry) == 8);

// The open form windows, newest last; the same form id may stand more than once.
class FormStack {
public:
    bool Push(u16 formID, HWND window) { return m_entries.Append(FormStackEntry{formID, window}); }
    // Removes the first entry from the bottom with this form id.
    void RemoveFormID(u16 formID);
    // Removes the entry of this window (a form closes by its window, whatever its id).
    void RemoveWindow(HWND window);
    const FormStackEntry* Top() const;
    // The newest entry of a form id, or null.
    const FormStackEntry* FindFormID(u16 formID) const;
    const FormStackEntry* FindWindow(HWND window) const;
    u32 Count() const { return m_entries.Count(); }

private:
    GrowArray<FormStackEntry> m_entries{10};
};

class DrawState {
public:
    DrawState() = default;
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;

    FormStack& Forms() { return m_formStack; }

    HWND ActiveForm() const { return m_activeForm; }
    void SetActiveForm(HWND formWindow);
    HWND DrawWindow() const { return m_drawWindow; }
    HWND SetDrawWindow(HWND window);

    // The device context of the draw window, taken on first use and kept until released.
    HDC AcquireDC();
    void ReleaseDC();
    HDC DC() const { return m_dc; }

    void SetPenPoint(u16 x, u16 y)
    {
        m_penX = x;
        m_penY = y;
    }
    u16 PenX() const { return m_penX; }
    u16 PenY() const { return m_penY; }

private:
    FormStack m_formStack;
    HWND m_activeForm;
    HWND m_drawWindow;
    HDC m_dc;
    u16 m_penX = 0;
    u16 m_penY = 0;
};

DrawState& TheDrawState();

// The Palm-style wrappers.
void WinSetActiveForm(HWND formWindow);
HWND FrmGetActiveForm();
HWND WinSetDrawWindow(HWND window);
HWND WinGetDrawWindow();
void WinReleaseDrawDC();
void FrmRegisterFormWindow(u16 formID, HWND formWindow);
void FrmUnregisterFormWindow(u16 formID);
