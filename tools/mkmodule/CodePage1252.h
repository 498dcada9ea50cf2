// Text conversion between UTF-8 input and the Western 8-bit code page of English modules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/mkmodule/PdbWriter.h"

struct ConversionResult {
    ByteString text;
    // Characters the code page lacks (and malformed UTF-8 sequences), each stored as '?'.
    std::uint32_t lacking = 0;
    char32_t firstLacking = 0;
};

ConversionResult Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(const std::uint8_t* text, std::size_t length);
// Whether the code page gives the byte a character of its own (not a control code, not unassigned).
bool IsWindows1252Character(std::uint8_t b);
// One code point of the Basic Multilingual Plane appended in UTF-8.
void AppendUtf8(std::string& out, char32_t c);
