/*
 * Resolves a device path once and then stamps the entry at the resulting machine path with one
 * lstat per call. Find has to succeed before Stamp: it empties the stored path first, so a failed
 * look-up leaves nothing to stamp. The one-off function runs both steps on a temporary object.
 */
#include "host/sys/FileStamp.h"

#include <sys/stat.h>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileTouches.h"

namespace host::sys {

bool StampOfDeviceFile(LPCWSTR devicePath, DeviceFileStamp* out) {
    WatchedDeviceFile file;
    return out && file.Find(devicePath) && file.Stamp(out);
}

bool WatchedDeviceFile::Find(LPCWSTR devicePath) {
    ResolvedPath resolved;
    m_path.clear();
    if (!ResolveDevicePath(devicePath, &resolved) || resolved.type != std::filesystem::file_type::regular) return false;
    m_path = resolved.path;
    return true;
}

bool WatchedDeviceFile::Stamp(DeviceFileStamp* out) const {
    struct stat info {};
    if (m_path.empty()) return false;
    NoteFileTouch(FromUtf8(m_path.filename().string()));
    if (::lstat(m_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Seconds and nanoseconds join in one 64-bit count: 2 s and 5 ns give 2000000005.
    auto nanoseconds = [](const struct timespec& time) {
        return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
    };
    *out = DeviceFileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                           static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                           nanoseconds(info.st_ctim)};
    return true;
}

}  // namespace host::sys
