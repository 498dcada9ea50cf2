#include "host/sys/FileStamp.h"

#include <sys/stat.h>

#include "host/sys/DeviceFolder.h"

namespace host::sys {

bool StampOfDeviceFile(LPCWSTR devicePath, DeviceFileStamp* out) {
    ResolvedPath resolved;
    struct stat info {};
    if (!out || !ResolveDevicePath(devicePath, &resolved) || ::lstat(resolved.path.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return false;
    auto nanoseconds = [](const struct timespec& time) {
        return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
    };
    *out = DeviceFileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                           static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                           nanoseconds(info.st_ctim)};
    return true;
}

}  // namespace host::sys
