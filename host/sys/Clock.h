// The tick count behind GetTickCount and the timers; tests switch it to a fake clock
// that moves only when told to.
#pragma once

#include <cstdint>

namespace host::sys {

std::uint32_t TickCount();

// While the fake clock is on, TickCount returns the fake value and the window manager,
// instead of sleeping until the next timer, moves the fake clock to it.
void UseFakeClock(std::uint32_t startTicks);
void UseRealClock();
// Back to the real clock, counting on from where the fake one stood, so that time never
// runs backward for timers set while the fake clock was on.
void ResumeRealClock();
bool IsFakeClock();
void AdvanceFakeClock(std::uint32_t ms);

}  // namespace host::sys
