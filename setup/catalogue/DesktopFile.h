// A desktop file opened for reading as raw bytes, closed on every path out of its scope.
// Symbolic links are not followed and only regular files open, without waiting on a pipe:
// the installer reads only what lies in its folder tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/sys/BeneathFolder.h"

using host::sys::BeneathStatus;

class DesktopFile {
public:
    DesktopFile() = default;
    DesktopFile(const DesktopFile&) = delete;
    DesktopFile& operator=(const DesktopFile&) = delete;
    ~DesktopFile();

    // `path` itself, with no link at its last name.
    bool Open(const std::string& path);
    // `relative` (as setup.xml or the walk names it) looked up beneath `folder`, through no link.
    bool OpenBeneath(const std::string& folder, const std::string& relative);
    // The same beneath a folder held open.
    bool OpenBeneath(const host::sys::BeneathFolder& folder, const std::string& relative);
    bool IsOpen() const { return m_fd >= 0; }
    // Why the last open failed (Opened after one that succeeded).
    BeneathStatus Status() const { return m_status; }
    // The open descriptor, for a copy made inside the kernel; -1 when closed.
    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const;
    // The size the file had when it was opened, asked of nobody again.
    std::uint64_t SizeAtOpen() const { return m_sizeAtOpen; }
    // Reads up to `count` bytes at `offset`; the count read, 0 at the end, -1 on an error.
    long long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
    // The whole file mapped for reading (mapped once, kept until Close), so that a search
    // looks at the bytes where they lie; empty for an empty file or when it cannot be mapped.
    std::string_view Bytes();
    // The mapped pages before `offset` are let go; read again, they come back from the file.
    void Release(std::uint64_t offset);
    void Close();

private:
    bool Adopt(host::sys::BeneathFile opened);

    int m_fd = -1;
    BeneathStatus m_status = BeneathStatus::Missing;
    std::uint64_t m_sizeAtOpen = 0;
    void* m_map = nullptr;
    std::size_t m_mapSize = 0;
};

// The path names an existing regular file, not through a link at its last name.
bool DesktopFileExists(const std::string& path);

// What the desktop says of a file named below a folder: whether it opens, and its size.
struct DesktopFileFacts {
    BeneathStatus status = BeneathStatus::Missing;
    std::uint64_t size = 0;
};
DesktopFileFacts InspectDesktopFile(const std::string& folder, const std::string& relative);
// The same beneath a folder held open, told by a look at the file where that tells as much.
DesktopFileFacts InspectDesktopFile(host::sys::BeneathFolder& folder, const std::string& relative);
