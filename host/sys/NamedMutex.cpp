// CreateMutexW over lock files in the user's runtime folder. Every handle of a name keeps
// a shared lock on its file; a new one learns whether any other handle (of any process)
// holds it by trying for the exclusive lock, under a gate lock that keeps such probes apart.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/sys/DeviceFolder.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/RuntimeFolder.h"
#include "host/sys/Sync.h"
#include "host/win/WinConstants.h"

namespace {

// A mutex handle; a named one keeps a shared lock on its name's file while it lives.
class MutexObject final : public KernelObject {
public:
    explicit MutexObject(int lockFile) : m_lockFile(lockFile) {}
    ~MutexObject() override
    {
        if (m_lockFile >= 0)
            close(m_lockFile);
    }
    MutexObject(const MutexObject&) = delete;
    MutexObject& operator=(const MutexObject&) = delete;

private:
    int m_lockFile;  // -1 for an unnamed mutex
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

// Opens (creating) a lock file of the private folder; -1 unless it is a plain file of ours.
int OpenLockFile(const std::string& path)
{
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

int Flock(int fd, int operation)
{
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Takes the shared lock of a name's file; tells through alreadyHeld whether another
// process held it. -1 when the file cannot be opened or locked.
int LockName(const std::string& folder, const std::string& name, bool* alreadyHeld)
{
    int gate = OpenLockFile(folder + "/mutex-gate");
    if (gate < 0)
        return -1;
    int fd = -1;
    if (Flock(gate, LOCK_EX) == 0) {
        fd = OpenLockFile(folder + "/" + LockFileName(name));
        if (fd >= 0) {
            // Holders keep only shared locks and probes happen one at a time behind the
            // gate, so the exclusive try fails exactly when another handle holds the name,
            // and turning the lock into a shared one never waits.
            *alreadyHeld = Flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (Flock(fd, LOCK_SH | LOCK_NB) != 0) {
                close(fd);
                fd = -1;
            }
        }
    }
    close(gate);  // lets the gate go
    return fd;
}

}  // namespace

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL, LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return RegisterKernelObject(std::make_unique<MutexObject>(-1));
    }
    std::string folder = host::sys::RuntimeFolder();
    bool alreadyHeld = false;
    int fd = folder.empty() ? -1 : LockName(folder, host::sys::ToUtf8(name), &alreadyHeld);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return HANDLE();
    }
    HANDLE handle = RegisterKernelObject(std::make_unique<MutexObject>(fd));
    SetLastError(alreadyHeld ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
