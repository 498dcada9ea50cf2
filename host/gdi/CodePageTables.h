// The upper halves (bytes 0x80..0xFF) of the 8-bit code pages that text is drawn in;
// the lower half of each is ASCII.
#pragma once

#include <array>

namespace host::gdi {

using CodePageTable = std::array<char16_t, 128>;

extern const CodePageTable kCodePage1251;
extern const CodePageTable kCodePage1252;
extern const CodePageTable kCodePage1253;
extern const CodePageTable kCodePage1255;

}  // namespace host::gdi
