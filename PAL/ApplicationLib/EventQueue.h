// Posting PAL events to the thread's queue, and the lookups that event code uses.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

// Copies the record into a heap block and posts it to the calling thread's queue (no
// window); the message filter delivers it to the active form. False when it could not
// be posted (the copy is freed then).
bool EvtAddEventToQueue(const PalEvent* event);
// Takes every PAL event still queued for the calling thread off the queue and frees it: the
// application's stop posts some (forms closing) that no loop will deliver.
void EvtDiscardQueuedEvents();

// A form is addressed by its window handle.
HWND FrmGetWindowHandle(HWND formWindow);
// The draw state's active form window.
HWND WinGetActiveWindow();
// The window of the open form with this id (the newest one), or null.
HWND FrmGetFormPtr(u16 formID);
// The form id of the active form window; 0 when that window is not an open form.
u16 FrmGetActiveFormID();
