// Opening files below a folder without following links, with openat2 where the kernel has
// it and one component at a time where it does not.
#include "host/sys/BeneathFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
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
    struct stat info;  // read only where the call filled it
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {-1, BeneathStatus::NotRegular};
    }
    return {fd, BeneathStatus::Opened, static_cast<std::uint64_t>(info.st_size)};
}

// How a relative path reads: absolute or climbing out, plain (every component a name), or
// beneath but with empty or "." components.
enum class PathForm { Outside, Plain, Loose };

PathForm FormOf(std::string_view relative)
{
    if (relative.empty() || relative.front() == '/')
        return PathForm::Outside;
    bool loose = false;
    bool named = false;
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t stop = std::min(relative.find('/', start), relative.size());
        std::string_view name = relative.substr(start, stop - start);
        if (name == "..")
            return PathForm::Outside;
        loose = loose || name.empty() || name == ".";
        named = named || !(name.empty() || name == ".");
        start = stop + 1;
    }
    return !named ? PathForm::Outside : loose ? PathForm::Loose : PathForm::Plain;
}

// The components of a path beneath, empty and "." ones left out.
std::vector<std::string> NamesOf(std::string_view relative)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t stop = std::min(relative.find('/', start), relative.size());
        std::string_view name = relative.substr(start, stop - start);
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        start = stop + 1;
    }
    return names;
}

// The same walk by hand: each folder opened from the one before, none through a link.
int OpenByComponents(int folder, std::string_view relative, int flags)
{
    const std::vector<std::string> names = NamesOf(relative);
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

// `relative` (a path beneath) opened beneath the folder with `flags`, which hold O_NOFOLLOW;
// -1 with errno ELOOP where a component is a link.
int OpenWithoutLinks(int folder, std::string_view relative, int flags)
{
    static std::atomic<bool> lacksCall{false};
    if (!lacksCall.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags & ~O_NOFOLLOW);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        char shortPath[256];
        std::string longPath;
        const char* path = shortPath;
        if (relative.size() < sizeof shortPath) {
            relative.copy(shortPath, relative.size());
            shortPath[relative.size()] = '\0';
        } else {
            longPath = relative;
            path = longPath.c_str();
        }
        const int fd = static_cast<int>(::syscall(SYS_openat2, folder, path, &how, sizeof how));
        if (fd >= 0 || errno != ENOSYS)
            return fd;
        lacksCall.store(true, std::memory_order_relaxed);
    }
    return OpenByComponents(folder, relative, flags);
}

// Whether the kernel grants this process the read an open would ask for, access lists and
// security modules included, which the mode bits alone cannot tell; false leaves the question
// to an open.
bool GrantsRead(int folderFd, const char* name)
{
    return ::faccessat(folderFd, name, R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

BeneathFolder::~BeneathFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_lastFolderFd >= 0)
        ::close(m_lastFolderFd);
}

bool BeneathFolder::Open(const std::string& folder)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    m_name = m_fd >= 0 ? folder : std::string();
    if (m_lastFolderFd >= 0)
        ::close(m_lastFolderFd);
    m_lastFolderFd = -1;
    m_hasLastFolder = false;
    return m_fd >= 0;
}

BeneathFile BeneathFolder::OpenFile(std::string_view relative) const
{
    if (FormOf(relative) == PathForm::Outside)
        return {-1, BeneathStatus::Outside};
    if (m_fd < 0)
        return {-1, BeneathStatus::Missing};
    return Checked(OpenWithoutLinks(m_fd, relative, kReadFlags));
}

int BeneathFolder::OpenFolder(std::string_view relative) const
{
    if (FormOf(relative) == PathForm::Outside) {
        errno = EXDEV;
        return -1;
    }
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    return OpenWithoutLinks(m_fd, relative, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_DIRECTORY);
}

BeneathFile BeneathFolder::LookAtFile(std::string_view relative)
{
    const PathForm form = FormOf(relative);
    if (form == PathForm::Outside)
        return {-1, BeneathStatus::Outside};
    if (m_fd < 0)
        return {-1, BeneathStatus::Missing};
    // Empty and "." components, and a trailing separator that asks for a folder, are left to
    // the open, which answers them as it always has.
    if (form == PathForm::Loose)
        return AskByOpening(relative);
    const auto* slash = static_cast<const char*>(::memrchr(relative.data(), '/', relative.size()));
    const std::size_t cut = slash ? static_cast<std::size_t>(slash - relative.data()) : std::string_view::npos;
    const std::string_view folder = cut == std::string_view::npos ? std::string_view() : relative.substr(0, cut);
    const std::string name(cut == std::string_view::npos ? relative : relative.substr(cut + 1));
    if (!folder.empty() && (!m_hasLastFolder || folder != m_lastFolder)) {
        if (m_lastFolderFd >= 0)
            ::close(m_lastFolderFd);
        m_lastFolderFd = OpenFolder(folder);
        m_lastFolderStatus = m_lastFolderFd >= 0 ? BeneathStatus::Opened : StatusOfErrno(errno);
        m_lastFolder = folder;
        m_hasLastFolder = true;
    }
    const int folderFd = folder.empty() ? m_fd : m_lastFolderFd;
    if (folderFd < 0)
        return {-1, m_lastFolderStatus};
    struct stat info;  // read only where the call filled it
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? BeneathFile{-1, BeneathStatus::Missing} : AskByOpening(relative);
    if (S_ISLNK(info.st_mode))
        return {-1, BeneathStatus::Link};
    // A folder or a pipe the open would read is opened and then refused as no regular file.
    const bool lookable = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode);
    if (!lookable || !GrantsRead(folderFd, name.c_str()))
        return AskByOpening(relative);
    if (S_ISREG(info.st_mode))
        return {-1, BeneathStatus::Opened, static_cast<std::uint64_t>(info.st_size)};
    return {-1, BeneathStatus::NotRegular};
}

BeneathFile BeneathFolder::AskByOpening(std::string_view relative) const
{
    BeneathFile opened = OpenFile(relative);
    if (opened.fd >= 0)
        ::close(opened.fd);
    opened.fd = -1;
    return opened;
}

BeneathFile OpenBeneath(const std::string& folder, std::string_view relative)
{
    if (FormOf(relative) == PathForm::Outside)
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
