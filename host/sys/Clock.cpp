/*
 * Gives a millisecond tick count from either the steady clock plus an offset or a hand-moved fake
 * value, chosen by one flag.
 */
#include "host/sys/Clock.h"

#include <chrono>

namespace host::sys {
namespace {

bool g_fake = false;
std::uint32_t g_fakeTicks = 0;
std::uint32_t g_realOffset = 0;  // added to the real clock after a resume

std::uint32_t RealTicks()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

std::uint32_t TickCount() { return g_fake ? g_fakeTicks : RealTicks() + g_realOffset; }

void UseFakeClock(std::uint32_t startTicks)
{
    g_fake = true;
    g_fakeTicks = startTicks;
}

void UseRealClock()
{
    g_fake = false;
    g_realOffset = 0;
}

void ResumeRealClock()
{
    if (!g_fake)
        return;
    // Unsigned wrap-around makes this work in both directions: fake 1000 and real 5000 give 2^32 -
    // 4000, so real 5010 reads as 1010.
    g_realOffset = g_fakeTicks - RealTicks();
    g_fake = false;
}

bool IsFakeClock() { return g_fake; }

void AdvanceFakeClock(std::uint32_t ms) { g_fakeTicks += ms; }

}  // namespace host::sys
