/*
 * Holds one read-only file descriptor and, once Bytes asks for it, a mapping of the same file.
 * Each open closes what was held before, then Adopt records the descriptor, status and size, so
 * one object can serve several files in turn. Views obtained from Bytes end with Close. The free
 * functions report on a file without keeping it open.
 */
#include "setup/catalogue/DesktopFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

DesktopFile::~DesktopFile() { Close(); }

bool DesktopFile::Adopt(host::sys::BeneathFile opened)
{
    m_fd = opened.fd;
    m_status = opened.status;
    m_sizeAtOpen = opened.size;
    return m_fd >= 0;
}

bool DesktopFile::Open(const std::string& path)
{
    Close();
    return Adopt(host::sys::OpenRegularFile(path));
}

bool DesktopFile::OpenBeneath(const std::string& folder, const std::string& relative)
{
    Close();
    return Adopt(host::sys::OpenBeneath(folder, relative));
}

bool DesktopFile::OpenBeneath(const host::sys::BeneathFolder& folder, const std::string& relative)
{
    Close();
    return Adopt(folder.OpenFile(relative));
}

std::uint64_t DesktopFile::Size() const
{
    // Asked of the descriptor afresh, so a file that has grown or shrunk shows its present size,
    // unlike SizeAtOpen.
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

long long DesktopFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const
{
    std::size_t done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        // pread leaves the descriptor's position alone and may return fewer bytes than asked,
        // hence the loop. An error after a partial read still gives -1.
        ssize_t n = ::pread(m_fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

std::string_view DesktopFile::Bytes()
{
    if (!m_map && m_fd >= 0) {
        std::uint64_t size = Size();
        // mmap refuses a length of zero.
        if (size == 0)
            return {};
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, m_fd, 0);
        if (map == MAP_FAILED)
            return {};
        ::madvise(map, size, MADV_SEQUENTIAL);
        m_map = map;
        m_mapSize = size;
    }
    return std::string_view(static_cast<const char*>(m_map), m_mapSize);
}

void DesktopFile::Release(std::uint64_t offset)
{
    const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // Rounded down to whole pages, so the page that holds the offset stays: with 4096-byte pages,
    // offset 10000 releases the first 8192 bytes.
    const std::uint64_t whole = std::min<std::uint64_t>(offset, m_mapSize) / page * page;
    if (m_map && whole > 0)
        ::madvise(m_map, whole, MADV_DONTNEED);
}

void DesktopFile::Close()
{
    // The status is left alone, so the outcome of the last open can still be read after closing.
    // With the other fields reset, a second Close does nothing.
    if (m_map)
        ::munmap(m_map, m_mapSize);
    m_map = nullptr;
    m_mapSize = 0;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_sizeAtOpen = 0;
}

bool DesktopFileExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

DesktopFileFacts InspectDesktopFile(const std::string& folder, const std::string& relative)
{
    DesktopFile file;
    file.OpenBeneath(folder, relative);
    return DesktopFileFacts{file.Status(), file.SizeAtOpen()};
}

DesktopFileFacts InspectDesktopFile(host::sys::BeneathFolder& folder, const std::string& relative)
{
    host::sys::BeneathFile looked = folder.LookAtFile(relative);
    return DesktopFileFacts{looked.status, looked.size};
}
