// What tells one state of a device file from another without reading it: the file's identity
// on this machine, its size and the times of its last write and last change. A file written
// again, or another one put in its place, shows another stamp.
#pragma once

#include <cstdint>
#include <filesystem>

#include "host/win/WinTypes.h"

namespace host::sys {

struct DeviceFileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const DeviceFileStamp&, const DeviceFileStamp&) = default;
};

// False when the path names no file.
bool StampOfDeviceFile(LPCWSTR devicePath, DeviceFileStamp* out);

// A device file looked up once, for stamps taken of it again and again with one status call of
// its machine path each, no path resolved again: a file written again, or another put in its
// place, shows another stamp; anything else in its place (a link, a folder, nothing) none.
class WatchedDeviceFile {
public:
    // False when the path names no file.
    bool Find(LPCWSTR devicePath);
    bool Stamp(DeviceFileStamp* out) const;

private:
    std::filesystem::path m_path;
};

}  // namespace host::sys
