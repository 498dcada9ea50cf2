#include "host/gdi/RasterOps.h"

namespace host::gdi {

std::uint32_t ApplyRop2(int mode, std::uint32_t pen, std::uint32_t dest)
{
    if (mode < 1 || mode > 16)
        mode = 13;
    // Bit (2 * pen + dest) of mode - 1 gives the result for that pair of bits.
    const unsigned table = static_cast<unsigned>(mode - 1);
    std::uint32_t result = 0;
    if (table & 1)
        result |= ~pen & ~dest;
    if (table & 2)
        result |= ~pen & dest;
    if (table & 4)
        result |= pen & ~dest;
    if (table & 8)
        result |= pen & dest;
    return result & 0xFFFFFF;
}

std::uint32_t ApplyRop3(std::uint8_t table, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest)
{
    switch (table) {
    case 0xCC: return source;
    case 0xF0: return pattern;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    default: break;
    }
    // Bit (4 * pattern + 2 * source + dest) of the table is the result for those bits.
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(table & (1 << i)))
            continue;
        const std::uint32_t p = (i & 4) ? pattern : ~pattern;
        const std::uint32_t s = (i & 2) ? source : ~source;
        const std::uint32_t d = (i & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    return result & 0xFFFFFF;
}

}  // namespace host::gdi
