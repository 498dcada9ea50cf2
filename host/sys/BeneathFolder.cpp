// Opening files below a folder without following links, with openat2 where the kernel has
// it and one component at a time where it does not.
#include "host/sys/BeneathFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace host::sys {

namespace {

constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

BeneathStatus StatusOfErrno(int error)
{
    switch (error) {
    case ENOENT: return BeneathStatus::Missing;
    case ELOOP: return BeneathStatus::Link;
    case EXDEV: return BeneathStatus::Outside;
    case ENOTDIR: return BeneathStatus::NotRegular;
    default: return BeneathStatus::Unreadable;
    }
}

// The open descriptor kept only when it is a regular file.
BeneathFile Checked(int fd)
{
    if (fd < 0)
        return {-1, StatusOfErrno(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {-1, BeneathStatus::NotRegular};
    }
    return {fd, BeneathStatus::Opened, static_cast<std::uint64_t>(info.st_size)};
}

// The components of a relative path, or false when it is absolute or climbs out.
bool SplitRelative(std::string_view relative, std::vector<std::string>* names)
{
    if (relative.empty() || relative.front() == '/')
        return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t stop = relative.find('/', start);
        if (stop == std::string_view::npos)
            stop = relative.size();
        std::string_view name = relative.substr(start, stop - start);
        if (name == "..")
            return false;
        if (!name.empty() && name != ".")
            names->emplace_back(name);
        start = stop + 1;
    }
    return !names->empty();
}

// The same walk by hand: each folder opened from the one before, none through a link.
int OpenByComponents(int folder, const std::vector<std::string>& names, int flags)
{
    int current = ::dup(folder);
    for (std::size_t i = 0; current >= 0 && i + 1 < names.size(); ++i) {
        int next = ::openat(current, names[i].c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_DIRECTORY);
        int error = errno;
        // A link where a folder should be is refused as a link, not as "not a folder".
        struct stat info {};
        if (next < 0 && error == ENOTDIR && ::fstatat(current, names[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(info.st_mode))
            error = ELOOP;
        ::close(current);
        errno = error;
        current = next;
    }
    if (current < 0)
        return -1;
    int fd = ::openat(current, names.back().c_str(), flags);
    int error = errno;
    ::close(current);
    errno = error;
    return fd;
}

// `relative` (split into `names`) opened beneath the folder with `flags`, which hold O_NOFOLLOW;
// -1 with errno ELOOP where a component is a link.
int OpenWithoutLinks(int folder, std::string_view relative, const std::vector<std::string>& names, int flags)
{
    static std::atomic<bool> lacksCall{false};
    if (!lacksCall.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags & ~O_NOFOLLOW);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        std::string path(relative);
        const int fd = static_cast<int>(::syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how));
        if (fd >= 0 || errno != ENOSYS)
            return fd;
        lacksCall.store(true, std::memory_order_relaxed);
    }
    return OpenByComponents(folder, names, flags);
}

}  // namespace

BeneathFolder::~BeneathFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool BeneathFolder::Open(const std::string& folder)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    m_name = m_fd >= 0 ? folder : std::string();
    return m_fd >= 0;
}

BeneathFile BeneathFolder::OpenFile(std::string_view relative) const
{
    std::vector<std::string> names;
    if (!SplitRelative(relative, &names))
        return {-1, BeneathStatus::Outside};
    if (m_fd < 0)
        return {-1, BeneathStatus::Missing};
    return Checked(OpenWithoutLinks(m_fd, relative, names, kReadFlags));
}

int BeneathFolder::OpenFolder(std::string_view relative) const
{
    std::vector<std::string> names;
    if (!SplitRelative(relative, &names)) {
        errno = EXDEV;
        return -1;
    }
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    return OpenWithoutLinks(m_fd, relative, names, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_DIRECTORY);
}

BeneathFile OpenBeneath(const std::string& folder, std::string_view relative)
{
    std::vector<std::string> names;
    if (!SplitRelative(relative, &names))
        return {-1, BeneathStatus::Outside};
    BeneathFolder base;
    if (!base.Open(folder))
        return {-1, StatusOfErrno(errno)};
    return base.OpenFile(relative);
}

BeneathFile OpenRegularFile(const std::string& path) { return Checked(::open(path.c_str(), kReadFlags)); }

const char* BeneathStatusText(BeneathStatus status)
{
    switch (status) {
    case BeneathStatus::Opened: return "can be read";
    case BeneathStatus::Missing: return "does not exist";
    case BeneathStatus::Outside: return "lies outside the installer's folder";
    case BeneathStatus::Link: return "passes through a link, and links are not followed";
    case BeneathStatus::NotRegular: return "is not a regular file";
    case BeneathStatus::Unreadable: return "cannot be read";
    }
    return "cannot be read";
}

}  // namespace host::sys
