/*
 * Carries PAL events through the thread's message queue as heap copies, and looks up open forms on
 * the draw state's form stack. Whoever takes a posted copy off the queue must free it with
 * FreeQueuedEvent.
 */
#include "PAL/ApplicationLib/EventQueue.h"

#include <new>

#include "PAL/drawing/DrawState.h"
#include "host/win/WinUser.h"

PalEvent* NewQueuedEvent(const PalEvent& event) { return new (std::nothrow) PalEvent(event); }

void FreeQueuedEvent(PalEvent* event) { delete event; }

bool EvtAddEventToQueue(const PalEvent* event)
{
    // The caller's record may be a local variable that is gone by the time the message is read.
    PalEvent* copy = NewQueuedEvent(*event);
    if (!copy)
        return false;
    if (!PostMessageW(HWND(), kPalEventMessage, kPalEventTag, reinterpret_cast<LPARAM>(copy))) {
        FreeQueuedEvent(copy);
        return false;
    }
    return true;
}

void EvtDiscardQueuedEvents()
{
    MSG msg;
    // The tag is checked before lParam is taken for an event pointer.
    while (PeekMessageW(&msg, HWND(), kPalEventMessage, kPalEventMessage, PM_REMOVE))
        if (msg.wParam == kPalEventTag)
            FreeQueuedEvent(reinterpret_cast<PalEvent*>(msg.lParam));
}

HWND FrmGetWindowHandle(HWND formWindow) { return formWindow; }

HWND WinGetActiveWindow() { return TheDrawState().ActiveForm(); }

HWND FrmGetFormPtr(u16 formID)
{
    const FormStackEntry* entry = TheDrawState().Forms().FindFormID(formID);
    return entry ? entry->window : HWND();
}

u16 FrmGetActiveFormID()
{
    const FormStackEntry* entry = TheDrawState().Forms().FindWindow(TheDrawState().ActiveForm());
    return entry ? entry->formID : 0;
}
