// The file calls on the names of one device folder held open.
#include "host/sys/HeldDeviceFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/FileObject.h"
#include "host/win/WinUser.h"

namespace fs = std::filesystem;

namespace host::sys {

namespace {

fs::file_type TypeOfMode(mode_t mode) {
    if (S_ISREG(mode)) return fs::file_type::regular;
    if (S_ISDIR(mode)) return fs::file_type::directory;
    if (S_ISLNK(mode)) return fs::file_type::symlink;
    return fs::file_type::unknown;
}

std::atomic<bool> g_refuseUnnamed{false};

// Whether a file opened without a name can be given one: through the process's own view of
// its descriptors, which an unprivileged process may link from.
bool CanNameUnnamedFiles() {
    static const bool reachable = ::access("/proc/self/fd", X_OK) == 0;
    return reachable && !g_refuseUnnamed.load(std::memory_order_relaxed);
}

// linkat of the open file as `name` in the folder: by its descriptor where the kernel lets this
// process, else through /proc. Fails with EEXIST where the name is taken.
int LinkDescriptor(int fd, int folderFd, const char* name) {
    static std::atomic<bool> emptyPathRefused{false};
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT && errno != EPERM) return -1;
        emptyPathRefused.store(true, std::memory_order_relaxed);
    }
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, path, folderFd, name, AT_SYMLINK_FOLLOW);
}

}  // namespace

void testing::RefuseUnnamedFiles(bool refuse) { g_refuseUnnamed.store(refuse, std::memory_order_relaxed); }

HeldDeviceFolder::~HeldDeviceFolder() {
    if (m_fd >= 0) ::close(m_fd);
}

bool HeldDeviceFolder::Open(LPCWSTR devicePath) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_copyRun == CopyRun::kChecked) m_copyRun = CopyRun::kBegun;
    ResolvedPath resolved;
    if (!ResolveDevicePath(devicePath, &resolved)) return false;
    if (resolved.type != fs::file_type::directory) return FailWith(ERROR_PATH_NOT_FOUND);
    // Opened through no link: a folder swapped for one since its resolution is refused.
    m_fd = OpenDeviceFolderWithoutLinks(resolved.path);
    if (m_fd < 0) return FailWith(errno == ELOOP ? ERROR_CANT_RESOLVE_FILENAME : ERROR_PATH_NOT_FOUND);
    if (::fstat(m_fd, &m_status) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return FailWith(ERROR_PATH_NOT_FOUND);
    }
    m_path = resolved.path;
    m_isRoot = resolved.isRoot;
    m_devicePathLength = std::u16string_view(devicePath).size();
    return true;
}

bool HeldDeviceFolder::Look(std::u16string_view name, std::string* stored, bool trustListing, ListingKey* key) const {
    if (m_fd < 0) return FailWith(ERROR_INVALID_HANDLE);
    // The whole path must fit as the path calls' would: the folder, a separator, the name.
    if (m_devicePathLength + 1 + name.size() >= MAX_PATH) return FailWith(ERROR_FILENAME_EXCED_RANGE);
    return CheckEntryName(name, m_isRoot) && FindEntryOfOpenFolder(m_fd, m_path, name, stored, trustListing, key);
}

bool HeldDeviceFolder::Find(std::u16string_view name, Entry* entry, bool trustListing) const {
    std::string stored;
    if (!Look(name, &stored, trustListing)) return false;
    entry->type = fs::file_type::not_found;
    if (stored.empty()) {
        entry->path = m_path / ToUtf8(name);
        return true;
    }
    entry->path = m_path / stored;
    struct stat info {};
    if (::fstatat(m_fd, stored.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        entry->type = TypeOfMode(info.st_mode);
        entry->identity = IdentityOfStatus(info);
    }
    // A link could lead out of the root; the device has none, so none is followed.
    if (entry->type == fs::file_type::symlink) return FailWith(ERROR_CANT_RESOLVE_FILENAME);
    return true;
}

HANDLE HeldDeviceFolder::CreateFile(std::u16string_view name, DWORD access, DWORD shareMode,
                                    DWORD creationDisposition) {
    Entry entry;
    if (!Find(name, &entry)) return INVALID_HANDLE_VALUE;
    return OpenDeviceEntry(FoundDeviceEntry{entry.path, entry.type, m_fd}, access, shareMode, creationDisposition);
}

BOOL HeldDeviceFolder::MoveFile(std::u16string_view existingName, std::u16string_view newName, bool replaceExisting) {
    // The second name is looked up under the folder's answer for the first.
    const bool trusted = TrustsListing();
    Entry from;
    Entry to;
    if (!Find(existingName, &from, trusted) || !Find(newName, &to, true)) return FALSE;
    NoteRunLooked();
    if (from.type == fs::file_type::not_found) return FailWith(ERROR_FILE_NOT_FOUND);
    if (m_isRoot && from.type != fs::file_type::regular &&
        IsStorageCardFolder(FromUtf8(from.path.filename().string())))
        return FailWith(ERROR_ACCESS_DENIED);
    fs::path target = to.path;
    if (target == from.path) {
        // The same entry in other case: a rename of the case alone.
        target = m_path / ToUtf8(newName);
    } else if (to.type != fs::file_type::not_found) {
        if (!replaceExisting || to.type == fs::file_type::directory) return FailWith(ERROR_ALREADY_EXISTS);
        if (IsFileInUse(to.identity)) return FailWith(ERROR_SHARING_VIOLATION);
    }
    if (IsFileInUse(from.identity)) return FailWith(ERROR_SHARING_VIOLATION);
    if (ShouldFailFileOperation(FileOperation::Rename)) return FailWith(ERROR_WRITE_FAULT);
    if (::renameat(m_fd, from.path.filename().c_str(), m_fd, target.filename().c_str()) != 0)
        return FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    NoteDeviceEntryMoved(from.path, target, m_fd, !trusted);
    return TRUE;
}

BOOL HeldDeviceFolder::DeleteFile(std::u16string_view name) {
    const bool trusted = TrustsListing();
    Entry entry;
    if (!Find(name, &entry, trusted)) return FALSE;
    NoteRunLooked();
    if (entry.type == fs::file_type::not_found) return FailWith(ERROR_FILE_NOT_FOUND);
    if (entry.type == fs::file_type::directory) return FailWith(ERROR_ACCESS_DENIED);
    if (IsFileInUse(entry.identity)) return FailWith(ERROR_SHARING_VIOLATION);
    if (::unlinkat(m_fd, entry.path.filename().c_str(), 0) != 0) return FailWith(ErrorFromErrno(errno));
    NoteDeviceEntryRemoved(entry.path, m_fd, !trusted);
    return TRUE;
}

bool HeldDeviceFolder::IsFree(std::u16string_view name) { return IsFree({name}); }

bool HeldDeviceFolder::IsFree(std::initializer_list<std::u16string_view> names) {
    std::string stored;
    bool asked = m_copyRun == CopyRun::kChecked;
    for (std::u16string_view name : names) {
        if (!Look(name, &stored, asked)) return false;
        asked = true;
        if (m_copyRun == CopyRun::kBegun) m_copyRun = CopyRun::kChecked;
        if (!stored.empty()) return false;
    }
    return true;
}

HANDLE HeldDeviceFolder::CreateUnnamedFile(DWORD access, DWORD shareMode) {
    if (m_fd < 0) {
        FailWith(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    if (!CanNameUnnamedFiles()) {
        FailWith(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    return OpenUnnamedDeviceFile(m_fd, m_status, access, shareMode);
}

BOOL HeldDeviceFolder::NameFile(HANDLE file, std::u16string_view name) {
    // In a run, the first call asks the folder and restamps its listing after its change, as a
    // call alone does; the later ones trust the listing and leave its stamp as it was, so that
    // the folder's next checked look-up reads it again.
    const bool trusted = TrustsListing();
    std::string stored;
    if (!Look(name, &stored, trusted, &m_nameKey)) return FALSE;
    NoteRunLooked();
    if (!stored.empty()) {
        struct stat info {};
        const bool link = ::fstatat(m_fd, stored.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
        return FailWith(link ? ERROR_CANT_RESOLVE_FILENAME : ERROR_ALREADY_EXISTS);
    }
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    // The naming is the rename of the temporary file it replaces, and fails as one.
    if (ShouldFailFileOperation(FileOperation::Rename)) return FailWith(ERROR_WRITE_FAULT);
    const std::string given = ToUtf8(name);
    if (LinkDescriptor(object->Descriptor(), m_fd, given.c_str()) != 0)
        return FailWith(errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno));
    object->HoldUnderName();
    NoteDeviceEntryAddedIn(m_path, given, m_fd, !trusted, &m_nameKey);
    return TRUE;
}

}  // namespace host::sys
