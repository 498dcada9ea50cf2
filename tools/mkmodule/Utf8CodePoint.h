// Reading UTF-8 input one code point at a time, as the text converters of the writers do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The code point at *at, moving *at past it; U+FFFD for a malformed or cut sequence, of which
// one byte is consumed so that the rest of the text is still read.
inline char32_t NextCodePoint(std::string_view s, std::size_t* at)
{
    const auto b0 = static_cast<std::uint8_t>(s[*at]);
    const int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || *at + extra >= s.size()) {
        ++*at;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<std::uint8_t>(s[*at + i]);
        if ((b & 0xC0) != 0x80) {
            ++*at;
            return 0xFFFD;
        }
        c = c << 6 | (b & 0x3F);
    }
    *at += extra + 1;
    return c;
}
