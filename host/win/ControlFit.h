// Whether a control's text fits the room the control leaves it, measured in the font the
// control draws with, and whether one control frames another (a group box, or an empty panel
// that a gadget draws round the control it hosts): what a check of a screen's layout asks.
#pragma once

#include <string>

#include "host/win/WinTypes.h"

namespace host::win {

enum class TextFault { None, TooWide, TooTall };

struct TextFit {
    TextFault fault = TextFault::None;
    std::string detail;  // the text and the sizes, for a message
};

std::u16string WindowTextOf(HWND hwnd);
RECT ScreenRectOf(HWND hwnd);
bool RectInside(const RECT& inner, const RECT& outer);
// The window's class name in lower case, as class names match without regard to case.
std::u16string ClassNameOf(HWND hwnd);

// A static's or a button's text; an edit's or a list's scrolls within it and always fits.
TextFit FitOfText(HWND control);

bool FramesControl(HWND outer, HWND inner);

}  // namespace host::win
