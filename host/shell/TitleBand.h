// The band across the top of the screen that the shell draws: the active window's title at
// the left and, at the right, "ok" for a dialog made with the done button (a tap sends it
// IDOK) or a close cross for a window that can be cancelled (a tap sends it WM_CLOSE).
#pragma once

#include "host/win/WinTypes.h"

namespace host::shell {

inline constexpr const char16_t* kTitleBandClass = u"ShellTitleBand";

// Shows the band (made on the first call) and notes whether the dialog has the done button.
void ShowTitleBandFor(HWND dialog, bool doneButton);

// The band's window; null before the first dialog asked for it.
HWND TitleBandWindow();
// Draws the band anew for the active window; nothing before it was made.
void RepaintTitleBand();

// The band's button at the right, in screen coordinates; empty when it shows none.
RECT TitleBandButton();
// What that button is for the active window: "ok", "cross", or "none".
const char* TitleBandButtonName();

}  // namespace host::shell
