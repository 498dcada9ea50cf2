// Which dialog resource a dialog window was made from, so that a report can name a screen
// by the id its program knows it by.
#pragma once

#include "host/win/WinTypes.h"

namespace host::win {

// The integer id of the program's dialog resource the window was made from; 0 for a window
// made otherwise (a template built in memory, a plain window).
WORD DialogTemplateId(HWND dialog);

}  // namespace host::win
