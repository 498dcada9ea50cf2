// Native little-endian words inside user-database records, read and built with memcpy because
// a record's bytes may sit at any address of a mapped file.
#pragma once

#include <cstring>

#include "PAL/system/PalTypes.h"

inline u16 LoadU16(const void* p, u32 offset = 0)
{
    u16 value;
    std::memcpy(&value, static_cast<const u8*>(p) + offset, sizeof value);
    return value;
}

inline u32 LoadU32(const void* p, u32 offset = 0)
{
    u32 value;
    std::memcpy(&value, static_cast<const u8*>(p) + offset, sizeof value);
    return value;
}

inline void StoreU16(void* p, u32 offset, u16 value)
{
    std::memcpy(static_cast<u8*>(p) + offset, &value, sizeof value);
}

// A name with its NUL, made even by one pad byte when odd.
inline u32 EvenNameBytes(u32 nameLength)
{
    return (nameLength + 2) & ~1u;
}
