#include "host/sys/Sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "host/sys/DeviceFolder.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/RuntimeFolder.h"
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
bool g_slotsInUse[kTlsSlots] = {};
std::mutex g_slotLock;
thread_local LPVOID t_slots[kTlsSlots] = {};

// A mutex of this process; for a named one, the lock file whose lock it holds.
class MutexObject final : public KernelObject {
public:
    explicit MutexObject(int fd) : m_fd(fd) {}
    ~MutexObject() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }

private:
    int m_fd;
};

// Two independent 64-bit hashes of the name: the lock file's name says nothing of it and
// cannot form a path.
std::string LockFileName(const std::string& name)
{
    std::uint64_t a = 1469598103934665603ull, b = 0x9E3779B97F4A7C15ull;
    for (unsigned char c : name) {
        a = (a ^ c) * 1099511628211ull;
        b = (b + c) * 0xBF58476D1CE4E5B9ull;
        b ^= b >> 31;
    }
    char text[48];
    std::snprintf(text, sizeof text, "mutex-%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return text;
}

}  // namespace

DWORD TlsAlloc()
{
    std::lock_guard<std::mutex> guard(g_slotLock);
    for (DWORD i = 0; i < kTlsSlots; ++i) {
        if (!g_slotsInUse[i]) {
            g_slotsInUse[i] = true;
            return i;
        }
    }
    return TLS_OUT_OF_INDEXES;
}

LPVOID TlsGetValue(DWORD index)
{
    if (index >= kTlsSlots) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return t_slots[index];
}

BOOL TlsSetValue(DWORD index, LPVOID value)
{
    if (index >= kTlsSlots)
        return FALSE;
    t_slots[index] = value;
    return TRUE;
}

BOOL TlsFree(DWORD index)
{
    std::lock_guard<std::mutex> guard(g_slotLock);
    if (index >= kTlsSlots || !g_slotsInUse[index])
        return FALSE;
    g_slotsInUse[index] = false;
    return TRUE;
}

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL, LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return RegisterKernelObject(std::make_unique<MutexObject>(-1));
    }
    std::string folder = host::sys::RuntimeFolder();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return HANDLE();
    }
    std::string path = folder + "/" + LockFileName(host::sys::ToUtf8(name));
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return HANDLE();
    }
    // The lock is held while this handle lives; a process that ends lets it go.
    bool first = flock(fd, LOCK_EX | LOCK_NB) == 0;
    HANDLE handle = RegisterKernelObject(std::make_unique<MutexObject>(fd));
    SetLastError(first ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}

BOOL ReleaseMutex(HANDLE mutex) { return LookupKernelObject(mutex) ? TRUE : FALSE; }
