// The four characters of a command's type option as the stored code, first character highest.
#pragma once

#include <cstdint>

// `text` holds at least four characters.
inline std::uint32_t CodeOfText(const char* text)
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint8_t(text[3]);
}
