// The reading pacer's arithmetic: bounds from the tick rate, deadlines and speed steps.
#include "reader/mainform/ReadingPacer.h"

#include <algorithm>

void ReadingPacer::Init(u16 speed, u32 ticksPerSecond)
{
    // Ticks per millisecond; the casts below drop fractions. At 1000 ticks a second the interval
    // runs from 50 to 500.
    const double f = ticksPerSecond * 0.001;
    minimumInterval = static_cast<u16>(50 * f);
    maximumInterval = static_cast<u16>(500 * f);
    smallStep = static_cast<u16>(3 * f);
    largeStep = static_cast<u16>(50 * f);
    interval = std::clamp(speed, minimumInterval, maximumInterval);
    startTick = 0;
    stepCount = 0;
    lagCount = 0;
}

// Deadlines are counted from startTick, so a late step does not delay later ones: start 1000,
// interval 50, two steps made gives 1100 and 1150.
void ReadingPacer::NextDeadlines(u32* current, u32* next)
{
    *current = startTick + u32(interval) * stepCount;
    ++stepCount;
    *next = startTick + u32(interval) * stepCount;
}

void ReadingPacer::Faster(u16 delta)
{
    // Signed arithmetic lets a delta larger than the interval go negative and end at the minimum
    // instead of wrapping.
    interval = static_cast<u16>(std::max<i32>(i32(interval) - delta, minimumInterval));
}

void ReadingPacer::Slower(u16 delta)
{
    interval = static_cast<u16>(std::min<i32>(i32(interval) + delta, maximumInterval));
}
