// A desktop file opened for reading as raw bytes, closed on every path out of its scope.
// Symbolic links are not followed: the installer reads only what lies in its folder tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class DesktopFile {
public:
    DesktopFile() = default;
    DesktopFile(const DesktopFile&) = delete;
    DesktopFile& operator=(const DesktopFile&) = delete;
    ~DesktopFile();

    bool Open(const std::string& path);
    bool IsOpen() const { return m_fd >= 0; }
    // The open descriptor, for a copy made inside the kernel; -1 when closed.
    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const;
    // Reads up to `count` bytes at `offset`; the count read, 0 at the end, -1 on an error.
    long long ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
    // The whole file mapped for reading (mapped once, kept until Close), so that a search
    // looks at the bytes where they lie; empty for an empty file or when it cannot be mapped.
    std::string_view Bytes();
    void Close();

private:
    int m_fd = -1;
    void* m_map = nullptr;
    std::size_t m_mapSize = 0;
};

// The path names an existing file that is not a directory.
bool DesktopFileExists(const std::string& path);
// The file's byte size; 0 when it cannot be opened or measured.
std::uint64_t DesktopFileSize(const std::string& path);
