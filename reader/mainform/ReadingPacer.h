// The speed state of the automatic reading modes: the tick of the first step, the steps made
// and the interval between steps with its bounds.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

struct ReadingPacer {
    u32 startTick;
    u32 stepCount;
    u16 interval;
    u16 minimumInterval;
    u16 maximumInterval;
    u16 smallStep;
    u16 largeStep;
    u16 lagCount;
};
static_assert(sizeof(ReadingPacer) == 20);
