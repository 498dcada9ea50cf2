// The layer's narrow (8-bit) texts and the platform's wide ones, converted with the
// platform's multibyte conversion of the system code page.
#pragma once

#include <string>
#include <string_view>

// Null gives an empty text.
std::u16string WidenText(const char* text);
std::u16string WidenText(std::string_view text);
std::string NarrowText(std::u16string_view text);
