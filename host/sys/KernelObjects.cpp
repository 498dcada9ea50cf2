#include "host/sys/KernelObjects.h"

#include <mutex>
#include <unordered_map>

#include "host/win/WinConstants.h"
#include "host/sys/Process.h"

namespace host::sys {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<std::uint32_t, std::unique_ptr<KernelObject>> objects;
    std::uint32_t next = 0x00100000;
};

Table& TheTable()
{
    static Table table;
    return table;
}

}  // namespace

HANDLE RegisterKernelObject(std::unique_ptr<KernelObject> object)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    std::uint32_t id = t.next;
    t.next += 4;
    t.objects[id] = std::move(object);
    return HANDLE(id);
}

KernelObject* LookupKernelObject(HANDLE handle)
{
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(handle.id());
    return it == t.objects.end() ? nullptr : it->second.get();
}

}  // namespace host::sys

BOOL CloseHandle(HANDLE handle)
{
    std::unique_ptr<host::sys::KernelObject> object;
    {
        host::sys::Table& t = host::sys::TheTable();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.objects.find(handle.id());
        if (it == t.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = std::move(it->second);
        t.objects.erase(it);
    }
    return TRUE;  // the object ends here, outside the lock
}
