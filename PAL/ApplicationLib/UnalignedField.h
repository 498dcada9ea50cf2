// Fields of packed records (launch blocks, the data of private events) read and written
// with memcpy, since they stand at any offset.
#pragma once

#include <cstring>

#include "PAL/ApplicationLib/PalEvent.h"

template <typename T>
T LoadField(const void* record, u32 offset)
{
    T value;
    std::memcpy(&value, static_cast<const u8*>(record) + offset, sizeof value);
    return value;
}

template <typename T>
void StoreField(void* record, u32 offset, T value)
{
    std::memcpy(static_cast<u8*>(record) + offset, &value, sizeof value);
}
