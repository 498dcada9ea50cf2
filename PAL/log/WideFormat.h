// printf-style formatting of wide (UTF-16) text, as the platform's wide printf does it:
// "%s" takes a wide string, "%hs" a narrow one, "%I64d" a 64-bit number.
#pragma once

#include <cstdarg>
#include <cstddef>

// Formats into `out`; returns false when the text did not fit in `capacity` characters
// (with its NUL). `out` is always NUL-terminated when capacity > 0.
bool FormatWide(char16_t* out, std::size_t capacity, const char16_t* format, va_list args);
