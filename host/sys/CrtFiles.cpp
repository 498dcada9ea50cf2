// Runtime-style binary files on device paths, buffered for writing like the C runtime's,
// with every failure of a write, the flush or the close reported to the caller.
#include "host/sys/CrtFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/sys/DeviceFolder.h"
#include "host/sys/DiskSync.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/OpenFiles.h"
#include "host/sys/RegularFiles.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"

namespace host::sys {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// `flags` go to open(2), while `access` states the same rights for the sharing check and the write
// tests.
struct ModeFlags {
    int flags = 0;
    DWORD access = 0;
    bool valid = false;
};

// "r", "w", "a", each with an optional "+", and "b" (or "t", which means the same here).
ModeFlags ParseMode(const char* mode) {
    ModeFlags out;
    if (!mode || !*mode) return out;
    bool plus = std::strchr(mode, '+') != nullptr;
    // Starts after the first letter, so "r+b" and "rb+" are alike and "rw" is refused.
    for (const char* c = mode + 1; *c; ++c) {
        if (*c != '+' && *c != 'b' && *c != 't') return out;
    }
    switch (mode[0]) {
    case 'r': out.flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': out.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return out;
    }
    out.access = (mode[0] == 'r' && !plus) ? GENERIC_READ : plus ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_WRITE;
    out.valid = true;
    return out;
}

}  // namespace

// `pending` holds bytes accepted but not yet given to the system. `failed`, once set, stays set:
// later writes and flushes are refused and the close reports false. There is no destructor for
// `fd`, so each path that drops an opened file closes it by hand.
struct DeviceFile {
    int fd = -1;
    bool writable = false;
    bool failed = false;
    std::vector<unsigned char> pending;
    OpenFileEntry entry;
};

namespace {

// Writes from `done` onward until nothing is left, since write may take only a part. On failure
// the whole buffer is dropped, though some of it may have reached the file; `failed` then keeps
// further data from being written after the gap.
bool FlushPending(DeviceFile* file) {
    std::size_t done = 0;
    while (done < file->pending.size()) {
        ssize_t n = ::write(file->fd, file->pending.data() + done, file->pending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            SetLastError(n < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL);
            file->failed = true;
            file->pending.clear();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    file->pending.clear();
    return true;
}

}  // namespace

DeviceFile* OpenDeviceFile(LPCWSTR devicePath, const char* mode) {
    ModeFlags parsed = ParseMode(mode);
    if (!parsed.valid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ResolvedPath resolved;
    if (!ResolveDevicePath(devicePath, &resolved)) return nullptr;
    if (resolved.isRoot) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if ((parsed.access & GENERIC_WRITE) && ShouldFailFileOperation(FileOperation::Create)) {
        SetLastError(ERROR_DISK_FULL);
        return nullptr;
    }
    auto file = std::make_unique<DeviceFile>();
    FileIdentity identity;
    // The runtime opens with full sharing; the check still refuses a file opened exclusively.
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // Asked before the open because mode "w" carries O_TRUNC: a file held exclusively elsewhere
    // would be emptied before the refusal. A path that yields no identity, such as a file yet to
    // be created, passes on to the check after the open.
    if (IdentityOfPath(resolved.path, &identity) && !file->entry.Acquire(identity, parsed.access, share)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    // O_NOFOLLOW makes the open fail if the last component is a link, even one put there after the
    // path was resolved.
    const int openFlags = parsed.flags | O_CLOEXEC | O_NOFOLLOW | kOpenWithoutWaiting;
    file->fd = ::open(resolved.path.c_str(), openFlags, 0644);
    if (file->fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    // A folder, a pipe or a device in a file's place is refused, as the handheld refuses a folder.
    struct stat info {};
    if (!KeepRegularFile(file->fd, openFlags, &info)) {
        ::close(file->fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The identity is taken again from the open descriptor, which covers a file just created and a
    // path that came to name another file since the first check.
    identity = IdentityOfStatus(info);
    if (!file->entry.Acquire(identity, parsed.access, share)) {
        ::close(file->fd);
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    file->writable = (parsed.access & GENERIC_WRITE) != 0;
    return file.release();
}

std::size_t ReadDeviceFile(DeviceFile* file, void* buffer, std::size_t bytes) {
    if (!file || !buffer) return 0;
    // Buffered bytes go out first, so that the read starts at the position after them and sees
    // them in the file. If that fails, nothing is read.
    if (!file->pending.empty() && !FlushPending(file)) return 0;
    std::size_t total = 0;
    while (total < bytes) {
        ssize_t n = ::read(file->fd, static_cast<unsigned char*>(buffer) + total, bytes - total);
        if (n < 0 && errno == EINTR) continue;
        // The end of the file and a read error both end the loop: the caller gets the bytes read
        // so far, and no last error is set for either.
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    return total;
}

// True means accepted, not written: a failure to store these bytes may surface only in a later
// write, read, flush or close.
bool WriteDeviceFile(DeviceFile* file, const void* data, std::size_t bytes) {
    if (!file || (!data && bytes > 0) || file->failed) return false;
    if (!file->writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (ShouldFailFileOperation(FileOperation::Write)) {
        SetLastError(ERROR_DISK_FULL);
        file->failed = true;
        return false;
    }
    const auto* source = static_cast<const unsigned char*>(data);
    file->pending.insert(file->pending.end(), source, source + bytes);
    // The buffer is emptied as a whole once it reaches kBufferSize: 65535 pending bytes stay, one
    // more sends all 65536. A single write of 200000 bytes is buffered whole and sent at once.
    return file->pending.size() < kBufferSize || FlushPending(file);
}

bool FlushDeviceFile(DeviceFile* file) {
    if (!file || file->failed) return false;
    if (ShouldFailFileOperation(FileOperation::Flush)) {
        SetLastError(ERROR_WRITE_FAULT);
        file->failed = true;
        return false;
    }
    // Two steps: the buffer goes to the system first, then the system's copy to the disk; a sync
    // alone would miss the pending bytes.
    if (!FlushPending(file)) return false;
    // EINVAL, which fsync gives for a descriptor that cannot be synced, is not counted as a
    // failure.
    if (host::sys::SyncDescriptor(file->fd) != 0 && errno != EINVAL) {
        SetLastError(ErrorFromErrno(errno));
        file->failed = true;
        return false;
    }
    return true;
}

// No step returns early, so the descriptor is closed and the object freed whatever fails, and the
// pointer is dead even after false. An earlier failure shows in the result too, so a caller that
// checks only the close still learns of a lost write.
bool CloseDeviceFile(DeviceFile* file) {
    if (!file) return false;
    bool ok = !file->failed && FlushPending(file);
    if (ShouldFailFileOperation(FileOperation::Close)) {
        SetLastError(ERROR_WRITE_FAULT);
        ok = false;
    }
    // Not repeated on failure: Linux releases the descriptor even then, and a second close could
    // hit a file opened meanwhile under the same number.
    if (::close(file->fd) != 0) {
        SetLastError(ErrorFromErrno(errno));
        ok = false;
    }
    delete file;
    return ok;
}

}  // namespace host::sys
