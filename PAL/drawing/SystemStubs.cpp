// Ticks are the platform's milliseconds.
#include "PAL/drawing/SystemStubs.h"

#include "host/sys/Clock.h"

u32 SysTicksPerSecond() { return 1000; }

u32 TimGetTicks() { return host::sys::TickCount(); }
