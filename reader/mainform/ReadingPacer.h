// The speed state of the automatic reading modes: the tick of the first step, the steps made
// and the interval between steps with its bounds.
#pragma once

#include "PAL/system/PalTypes.h"

struct ReadingPacer {
    u32 startTick;
    u32 stepCount;
    u16 interval;
    u16 minimumInterval;
    u16 maximumInterval;
    u16 smallStep;
    u16 largeStep;
    u16 lagCount;

    // Bounds and steps in ticks from milliseconds; the speed held to the bounds.
    void Init(u16 speed, u32 ticksPerSecond = 1000);
    // Restarts the count of steps at a tick.
    void Restart(u32 tick)
    {
        startTick = tick;
        stepCount = 0;
    }
    // The deadline of the step about to be made and of the one after it; counts the step.
    void NextDeadlines(u32* current, u32* next);
    void Faster(u16 delta);
    void Slower(u16 delta);
};
static_assert(sizeof(ReadingPacer) == 20);
