// The colour pick of the system services: the colour chooser run modally over the active form.
#pragma once

#include "PAL/system/PalTypes.h"

// The start is *rgb (0x00RRGGBB) when given, else the colour-table colour of *index, else
// black. After OK: *rgb and *index (the colour added to the table when new) take the choice,
// and the result says whether it differs from the start. Cancel leaves both as they were.
bool UIPickColor(u8* index, u32* rgb, u32 start, const char* title);
