// Internal state of pen and key input shared by the message queue and focus handling.
#pragma once

#include "host/win/WinTypes.h"

namespace host::win {

void SetKeyDown(int virtualKey, bool down);
void ResetFocusState();

// Where the pen was last seen, in screen coordinates.
POINT LastPenPosition();

}  // namespace host::win
