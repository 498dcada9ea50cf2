// Result codes of the data manager: 16-bit numbers of the data-manager class.
#pragma once

#include <cstdint>

using Err = std::uint16_t;

constexpr Err errNone = 0;
// A database file cannot be opened, created, written back or deleted, or no memory.
constexpr Err dmErrorClass = 0x0200;
constexpr Err dmErrIndexOutOfRange = 0x0202;
constexpr Err dmErrCantFind = 0x0207;
// The file is not a well-formed database: too short, or a record table that does not fit it.
constexpr Err dmErrCorruptDatabase = 0x0209;
constexpr Err dmErrWriteOutOfBounds = 0x0214;
