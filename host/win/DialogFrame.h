// The frame and title band of boxes that float over a form: dialogs with a modal frame and
// a caption, and message boxes. The band lies inside the window, above the template's
// controls, which are moved down by it.
#pragma once

#include "host/win/WinTypes.h"

namespace host::win {

constexpr int kBoxBorder = 1;
constexpr int kBoxTitleHeight = 20;

// True for a top-level dialog style that floats as a framed box with a title.
bool IsFramedBox(DWORD style);

// Draws the border and the title band with the window's text.
void PaintBoxFrame(HWND box, HDC hdc);

}  // namespace host::win
