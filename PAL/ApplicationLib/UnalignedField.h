// Fields of packed records (launch blocks, the data of events) read and written with memcpy,
// since they stand at any offset.
#pragma once

#include <cstdint>
#include <cstring>

template <typename T>
T LoadField(const void* record, std::uint32_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(record) + offset, sizeof value);
    return value;
}

template <typename T>
void StoreField(void* record, std::uint32_t offset, T value)
{
    std::memcpy(static_cast<std::uint8_t*>(record) + offset, &value, sizeof value);
}
