// The kernel-handle table: ids handed out from one counter, objects owned by the table
// until CloseHandle.
#include "host/sys/KernelObjects.h"

#include <mutex>
#include <unordered_map>

#include "host/sys/Process.h"
#include "host/sys/TableLock.h"
#include "host/win/WinConstants.h"

namespace host::sys {
namespace {

constexpr std::uint32_t kFirstId = 0x00100000;
constexpr std::uint32_t kIdStep = 4;

struct Table {
    std::mutex lock;
    std::unordered_map<std::uint32_t, std::unique_ptr<KernelObject>> objects;
    std::uint32_t next = kFirstId;
};

Table& TheTable()
{
    static Table table;
    return table;
}

// Ids are multiples of 4 from kFirstId up, so 0, 1 and 0xFFFFFFFF never come out; after
// a wrap the ids still held are skipped.
std::uint32_t TakeFreeId(Table& t)
{
    for (;;) {
        std::uint32_t id = t.next;
        t.next = t.next > UINT32_MAX - kIdStep ? kFirstId : t.next + kIdStep;
        if (!t.objects.contains(id))
            return id;
    }
}

}  // namespace

HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    std::uint32_t id = TakeFreeId(t);
    t.objects[id] = std::move(object);
    return HANDLE(id);
}

KernelObject* LookupKernelObject(HANDLE handle)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    auto it = t.objects.find(handle.id());
    return it == t.objects.end() ? nullptr : it->second.get();
}

std::unique_ptr<KernelObject> TakeKernelObject(HANDLE handle)
{
    Table& t = TheTable();
    TableLock guard(t.lock);
    auto it = t.objects.find(handle.id());
    if (it == t.objects.end())
        return nullptr;
    std::unique_ptr<KernelObject> object = std::move(it->second);
    t.objects.erase(it);
    return object;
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
