// The kernel object behind a LocalAlloc/GlobalAlloc handle, for the clipboard to read.
#pragma once

#include <cstddef>
#include <memory>

#include "host/sys/KernelObjects.h"

namespace host::sys {

class LocalMemoryObject final : public KernelObject {
public:
    explicit LocalMemoryObject(std::size_t bytes);
    BYTE* Data() const { return m_data.get(); }
    std::size_t Size() const { return m_bytes; }

private:
    std::size_t m_bytes;
    std::unique_ptr<BYTE[]> m_data;
};

// The block of a handle, or null (and ERROR_INVALID_HANDLE).
LocalMemoryObject* MemoryFromHandle(HANDLE memory);

}  // namespace host::sys
