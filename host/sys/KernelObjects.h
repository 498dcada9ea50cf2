// The table behind kernel handles: files, mappings, searches, memory blocks, mutexes.
// Each handle is a 32-bit id naming one object; CloseHandle deletes it.
#pragma once

#include <cstdint>
#include <memory>

#include "host/win/WinTypes.h"

namespace host::sys {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Ids are never 0, 1 or the invalid-handle value, and never name two live objects at once.
HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object);
KernelObject* LookupKernelObject(HANDLE handle);
// Removes the object from the table and hands it to the caller; null when the handle is none.
std::unique_ptr<KernelObject> TakeKernelObject(HANDLE handle);

// Marks a higher layer keeps on a live handle, which go with it when it is closed (the remote
// API's note of a file opened, and written, through the device connection). Setting them
// fails where the handle names no object; a handle that names none has none.
bool SetHandleMarks(HANDLE handle, std::uint8_t marks);
std::uint8_t HandleMarks(HANDLE handle);

}  // namespace host::sys

using host::sys::KernelObject;
using host::sys::LookupKernelObject;
using host::sys::RegisterKernelObject;

BOOL CloseHandle(HANDLE handle);
