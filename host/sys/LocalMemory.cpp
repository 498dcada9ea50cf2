// Local and global memory blocks as kernel objects: zero-filled, fixed in place.
#include "host/sys/LocalMemory.h"

#include <atomic>
#include <memory>

#include "host/sys/KernelObjects.h"
#include "host/sys/LocalMemoryObject.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace host::sys {

// The trailing () zero-fills the block. A size of 0 still allocates one byte, so a null Data() can
// only mean that memory ran out, which LocalAlloc tests; Size() keeps the size asked for.
LocalMemoryObject::LocalMemoryObject(std::size_t bytes) : m_bytes(bytes), m_data(new (std::nothrow) BYTE[bytes ? bytes : 1]()) {}

// The cast turns away a live handle of another kind, a file's for instance, just as it does a
// handle that names nothing.
LocalMemoryObject* MemoryFromHandle(HANDLE memory) {
    auto* object = dynamic_cast<LocalMemoryObject*>(LookupKernelObject(memory));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

namespace {

std::atomic<int> g_allocationsToFailAt{0};

// Takes one off the countdown and fails on the step from 1 to 0. Armed with 2, the first call
// leaves 1 and succeeds, the second leaves 0 and fails, and later calls find 0 and succeed. A
// failed exchange reloads the countdown, so concurrent calls each take their own step.
bool AllocationShouldFail() {
    int countdown = g_allocationsToFailAt.load();
    while (countdown > 0 && !g_allocationsToFailAt.compare_exchange_weak(countdown, countdown - 1)) {
    }
    return countdown == 1;
}

}  // namespace

void testing::FailLocalAllocation(int nth) { g_allocationsToFailAt = nth > 0 ? nth : 0; }

}  // namespace host::sys

using namespace host::sys;

HLOCAL LocalAlloc(UINT, UINT_PTR bytes) {
    if (AllocationShouldFail()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HLOCAL();
    }
    auto object = std::make_unique<LocalMemoryObject>(static_cast<std::size_t>(bytes));
    if (!object->Data()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return HLOCAL();
    }
    return RegisterKernelObject(std::move(object));
}

LPVOID LocalLock(HLOCAL memory) {
    LocalMemoryObject* object = MemoryFromHandle(memory);
    return object ? object->Data() : nullptr;
}

BOOL LocalUnlock(HLOCAL memory) {
    // Blocks never move, so there is no lock count to keep; like the platform's call for a
    // block that is no longer locked, this reports FALSE with no error.
    if (!MemoryFromHandle(memory)) return FALSE;
    // Clearing the error lets a caller tell this FALSE from that of a bad handle.
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (!memory) return HLOCAL();
    // Without this check CloseHandle would close whatever object the handle names.
    if (!MemoryFromHandle(memory)) return memory;
    CloseHandle(memory);
    return HLOCAL();
}

UINT LocalSize(HLOCAL memory) {
    LocalMemoryObject* object = MemoryFromHandle(memory);
    return object ? static_cast<UINT>(object->Size()) : 0;
}

// Global handles are local ones, so either family may lock or free the other's blocks.
HGLOBAL GlobalAlloc(UINT flags, UINT_PTR bytes) { return LocalAlloc(flags, bytes); }
LPVOID GlobalLock(HGLOBAL memory) { return LocalLock(memory); }
BOOL GlobalUnlock(HGLOBAL memory) { return LocalUnlock(memory); }
HGLOBAL GlobalFree(HGLOBAL memory) { return LocalFree(memory); }
UINT_PTR GlobalSize(HGLOBAL memory) { return LocalSize(memory); }
