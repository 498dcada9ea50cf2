// The layer's error message box.
#pragma once

#include "PAL/system/PalTypes.h"

// Shows "Err <code>: " followed by the source, the message and the hint (8-bit texts in
// the platform's code page, run together as given; null counts as empty) in a modal box
// titled "Error" with an OK button, and returns the id of the button pressed.
u16 PalErrorBox(u16 code, const char* message, const char* source, const char* hint);
