// The classic linear congruential generator of the handheld's C runtime.
#include "host/sys/Random.h"

#include <atomic>

namespace host::sys {

namespace {
std::atomic<std::uint32_t> g_state{1};
}

void SRand(std::uint32_t seed) { g_state.store(seed); }

int Rand() {
    std::uint32_t next = g_state.load() * 214013u + 2531011u;
    g_state.store(next);
    return static_cast<int>((next >> 16) & 0x7FFF);
}

}  // namespace host::sys
