// Internal operations shared by the window manager's parts: activation, focus, the
// creation hook of the class library, and what happens around a window's end.
#pragma once

#include "host/win/WindowTable.h"

namespace host::win {

// The class library attaches its window objects here, before the window's first message.
using CreateHook = void (*)(HWND hwnd, const CREATESTRUCTW& create);
void SetCreateHook(CreateHook hook);

// Activation of top-level windows: brings the window to the top, sends WM_ACTIVATE to the
// old and the new active window, and moves the focus into the new one.
void ActivateWindow(HWND hwnd, WORD state);
// After a top-level window was hidden or destroyed: the next visible, enabled one in the
// z-order becomes active.
void ActivateNextAfter(HWND leaving);

// Clears the focus, capture and activation when a window goes away.
void ForgetWindow(HWND hwnd);

// Something was drawn on the screen: show it when the loop next waits.
void MarkScreenDirty();

void KillTimersOf(HWND hwnd);
// A window's hot keys end with it; a key press posts WM_HOTKEY to the window that holds it.
void ForgetHotKeysOf(HWND hwnd);
void PostHotKeyFor(UINT virtualKey);
void DiscardPostedMessagesFor(HWND hwnd);

// Sends WM_NCDESTROY-style cleanup: called by DestroyWindow.
void DestroyTree(HWND hwnd);

// A window procedure for a window of another process (see PeerWindows.cpp).
LRESULT SendToPeer(Window& w, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace host::win
