// The kernel-handle table: ids handed out from one counter, objects owned by the table
// until CloseHandle.
#include "host/sys/KernelObjects.h"

#include <mutex>
#include <utility>
#include <vector>

#include "host/sys/Process.h"
#include "host/sys/TableLock.h"
#include "host/win/WinConstants.h"

namespace host::sys {
namespace {

constexpr std::uint32_t kFirstId = 0x00100000;
constexpr std::uint32_t kIdStep = 4;

// The objects in slots found from their ids alone, so that a handle's making, look-up and
// close allocate nothing and search nothing: an id is only given where its slot is free, and
// the slots are kept at most half full, doubling as needed (two ids apart in the slots stay
// apart in twice as many).
// The object first: with the id and the marks after it a slot takes 16 bytes, not 24.
struct Slot {
    std::unique_ptr<KernelObject> object;
    std::uint32_t id = 0;
    std::uint8_t marks = 0;
};
static_assert(sizeof(Slot) <= 16);

struct Table {
    std::mutex lock;
    std::vector<Slot> slots = std::vector<Slot>(64);
    std::size_t live = 0;
    std::uint32_t next = kFirstId;

    Slot& SlotOf(std::uint32_t id) { return slots[(id / kIdStep) & (slots.size() - 1)]; }
    Slot* Holding(std::uint32_t id) {
        Slot& slot = SlotOf(id);
        return slot.object && slot.id == id ? &slot : nullptr;
    }
    void Grow() {
        std::vector<Slot> old = std::exchange(slots, std::vector<Slot>(slots.size() * 2));
        for (Slot& slot : old)
            if (slot.object)
                SlotOf(slot.id) = std::move(slot);
    }
    // Ids are multiples of 4 from kFirstId up, so 0, 1 and 0xFFFFFFFF never come out; one
    // whose slot is taken (by a handle held long, or the same id after a wrap) is skipped.
    std::uint32_t TakeFreeId() {
        for (;;) {
            std::uint32_t id = next;
            next = next > UINT32_MAX - kIdStep ? kFirstId : next + kIdStep;
            if (!SlotOf(id).object)
                return id;
        }
    }
};

// Never destroyed: objects that outlive main (a module held by a static, say) close their
// handles during the process's exit, after a table with a destructor would be gone. What is
// still open at the end the kernel closes with the process.
Table& TheTable()
{
    static Table& table = *new Table;
    return table;
}

}  // namespace

HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    if (2 * (t.live + 1) > t.slots.size())
        t.Grow();
    std::uint32_t id = t.TakeFreeId();
    t.SlotOf(id) = Slot{std::move(object), id};
    ++t.live;
    return HANDLE(id);
}

KernelObject* LookupKernelObject(HANDLE handle)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    Slot* slot = t.Holding(handle.id());
    return slot ? slot->object.get() : nullptr;
}

std::unique_ptr<KernelObject> TakeKernelObject(HANDLE handle)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    Slot* slot = t.Holding(handle.id());
    if (!slot)
        return nullptr;
    slot->id = 0;
    slot->marks = 0;
    --t.live;
    return std::move(slot->object);
}

bool SetHandleMarks(HANDLE handle, std::uint8_t marks)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    Slot* slot = t.Holding(handle.id());
    if (slot)
        slot->marks = marks;
    return slot != nullptr;
}

std::uint8_t HandleMarks(HANDLE handle)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    const Slot* slot = t.Holding(handle.id());
    return slot ? slot->marks : 0;
}

}  // namespace host::sys

BOOL CloseHandle(HANDLE handle)
{
    // The object ends outside the table's lock: its destructor may close other handles.
    if (!host::sys::TakeKernelObject(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
