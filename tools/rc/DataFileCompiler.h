// Typed data files: the bytes of a typed resource written as text, one command a line.
//
//   # a comment, to the end of the line (outside strings)
//   u8 1 2 255              unsigned values, one or more, separated by spaces or commas;
//   u16be 2   u16le 2       16- and 32-bit ones in big- or little-endian order;
//   u32be 3   u32le 3       each value is decimal or 0x hexadecimal, or a #define name
//   i8 -1  i16be -4  i16le -4  i32be -5  i32le -5     signed values
//   str "abc"               the string's bytes as written (8-bit), no terminator
//   strz "abc"              the same with a 0 byte after it
//   utf16z "abc"            the UTF-8 text as UTF-16 little-endian with a 0 unit
//   fourcc "ZELF"           exactly four characters, first character first
//   hex 00 01 ff  or  hex 0001ff     raw bytes in hexadecimal pairs
//   fill 0 12               the byte value 0, 12 times
//   file "x.bin"            the bytes of a file, named relative to this file
//
// Strings take the escapes \n \t \r \f \0 \\ \" and \xHH. A value out of its type's range,
// an unknown command or name, or a malformed string is an error with its line number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rc/CompiledResource.h"
#include "tools/rc/SourceFiles.h"

namespace rc {

bool CompileDataFile(const std::string& file, const std::string& text, const Symbols& symbols,
                     const FileReader& readFile, std::vector<std::string>* filesRead, std::vector<std::uint8_t>* out,
                     CompileError* error);

}  // namespace rc
