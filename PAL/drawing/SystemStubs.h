// The layer's tick calls.
#pragma once

#include "PAL/system/PalTypes.h"

u32 SysTicksPerSecond();
// The system tick count in milliseconds.
u32 TimGetTicks();
