// The binary (pen) and ternary (blit) raster operations as truth tables over pixels.
#pragma once

#include <cstdint>

#include "host/win/WinTypes.h"

namespace host::gdi {

// `mode` is R2_BLACK (1) .. R2_WHITE (16); out-of-range modes act as R2_COPYPEN.
std::uint32_t ApplyRop2(int mode, std::uint32_t pen, std::uint32_t dest);

// The truth-table byte of a ternary raster operation (bits 16..23 of its code).
constexpr std::uint8_t Rop3Table(DWORD rop) { return static_cast<std::uint8_t>(rop >> 16); }

// Which operands a ternary operation reads: lets callers skip fetching the others.
constexpr bool Rop3UsesSource(std::uint8_t t) { return ((t >> 2) & 0x33) != (t & 0x33); }
constexpr bool Rop3UsesPattern(std::uint8_t t) { return ((t >> 4) & 0x0F) != (t & 0x0F); }
constexpr bool Rop3UsesDest(std::uint8_t t) { return ((t >> 1) & 0x55) != (t & 0x55); }

std::uint32_t ApplyRop3(std::uint8_t table, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);

}  // namespace host::gdi
