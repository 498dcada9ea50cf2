// The handheld's C runtime generator: the classic linear congruential rand/srand with results
// 0..32767, kept apart from the machine's rand (whose range and sequence differ).
#pragma once

#include <cstdint>

namespace host::sys {

constexpr int kRandMax = 32767;

void SRand(std::uint32_t seed);
// The next number, 0..kRandMax; the sequence after SRand(1) is 41, 18467, 6334, 26500, ...
int Rand();

}  // namespace host::sys
