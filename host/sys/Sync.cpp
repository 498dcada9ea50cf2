// Critical sections over recursive mutexes, and thread-local storage slots.
#include "host/sys/Sync.h"

#include <array>

#include "host/sys/Process.h"
#include "host/win/WinConstants.h"

void InitializeCriticalSection(CRITICAL_SECTION* section) { section->lock = new std::recursive_mutex; }

void EnterCriticalSection(CRITICAL_SECTION* section) { section->lock->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { section->lock->unlock(); }

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    delete section->lock;
    section->lock = nullptr;
}

namespace {

constexpr DWORD kTlsSlots = 64;

// A slot's generation changes with every TlsAlloc, so a value a thread stored under an
// earlier owner of the index reads as null, as a freshly allocated slot must.
struct SlotTable {
    std::mutex lock;
    std::array<bool, kTlsSlots> inUse{};
    std::array<std::uint64_t, kTlsSlots> generation{};
};

SlotTable& Slots()
{
    static SlotTable slots;
    return slots;
}

struct ThreadSlot {
    std::uint64_t generation = 0;
    LPVOID value = nullptr;
};
thread_local std::array<ThreadSlot, kTlsSlots> t_slots;

// The generation of an allocated index, or 0 when the index is not allocated.
std::uint64_t LiveGeneration(DWORD index)
{
    SlotTable& slots = Slots();
    std::lock_guard<std::mutex> guard(slots.lock);
    return index < kTlsSlots && slots.inUse[index] ? slots.generation[index] : 0;
}

}  // namespace

DWORD TlsAlloc()
{
    SlotTable& slots = Slots();
    std::lock_guard<std::mutex> guard(slots.lock);
    for (DWORD i = 0; i < kTlsSlots; ++i) {
        if (!slots.inUse[i]) {
            slots.inUse[i] = true;
            ++slots.generation[i];
            return i;
        }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return TLS_OUT_OF_INDEXES;
}

LPVOID TlsGetValue(DWORD index)
{
    std::uint64_t generation = LiveGeneration(index);
    if (generation == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    const ThreadSlot& slot = t_slots[index];
    return slot.generation == generation ? slot.value : nullptr;
}

BOOL TlsSetValue(DWORD index, LPVOID value)
{
    std::uint64_t generation = LiveGeneration(index);
    if (generation == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t_slots[index] = ThreadSlot{generation, value};
    return TRUE;
}

BOOL TlsFree(DWORD index)
{
    SlotTable& slots = Slots();
    std::lock_guard<std::mutex> guard(slots.lock);
    if (index >= kTlsSlots || !slots.inUse[index]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    slots.inUse[index] = false;
    return TRUE;
}
