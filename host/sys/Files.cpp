// File handles and the file and folder calls over the device folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "host/sys/DeviceFolder.h"
#include "host/sys/DiskSync.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileFaults.h"
#include "host/sys/FileObject.h"
#include "host/sys/FileStat.h"
#include "host/sys/RegularFiles.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"

namespace fs = std::filesystem;

namespace host::sys {

namespace {

// lstat does not follow a link, so a link to a folder is no folder here; a failed status call also
// answers false.
bool IsDirectory(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A link whose target is gone still exists here, because the link itself is asked about.
bool Exists(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The error for a path whose entry is missing: the file, or the folder that should hold it.
DWORD MissingError(const fs::path& path) {
    return IsDirectory(path.parent_path()) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Repeats the write until all bytes are taken, since one call may accept only a part. The count in
// *written is also right after a failure, and WriteFile passes it on. With zero bytes nothing is
// written and the answer is true.
bool WriteAll(int fd, const BYTE* data, std::size_t bytes, std::size_t* written) {
    *written = 0;
    while (*written < bytes) {
        ssize_t n = ::write(fd, data + *written, bytes - *written);
        // A signal that interrupts the call before any byte was taken is no error; the same piece
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        *written += static_cast<std::size_t>(n);
    }
    return true;
}

// A file in use by this process cannot be deleted or renamed, as on the handheld.
bool InUse(const fs::path& path) {
    FileIdentity identity;
    // A path whose identity cannot be had counts as not in use; the unlink or rename that follows
    // then reports what is wrong with it.
    return IdentityOfPath(path, &identity) && IsFileInUse(identity);
}

}  // namespace

bool IdentityOfEntry(const FoundDeviceEntry& found, FileIdentity* out) {
    // Without a folder descriptor the whole path is looked up; with one, only the last name is,
    // inside the folder already open.
    if (found.folderFd < 0) return IdentityOfPath(found.path, out);
    struct stat info {};
    if (::fstatat(found.folderFd, found.path.filename().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    *out = IdentityOfStatus(info);
    return true;
}

SharedDescriptor::~SharedDescriptor() { ::close(m_fd); }

// An inode of 0 marks the identity as not known yet. OpenUnnamedDeviceFile passes such a record,
// with the device filled in and the size 0; Identity asks the descriptor later.
FileObject::FileObject(int fd, DWORD access, DWORD shareMode, const struct stat& atOpen, OpenFileEntry entry)
    : m_fd(fd),
      m_access(access),
      m_shareMode(shareMode),
      m_identity(IdentityOfStatus(atOpen)),
      m_identityKnown(atOpen.st_ino != 0),
      m_sizeAtOpen(static_cast<std::uint64_t>(atOpen.st_size)),
      m_entry(std::move(entry)) {}

FileObject::~FileObject() {
    // The open-file table may still ask the descriptor for the file's identity until the entry
    // is let go: the descriptor is closed after it.
    m_entry.Release();
    // After SharedHandle has run, the shared object closes the number. Closing it here too would
    // take it from mappings that still use it.
    if (!m_descriptor) ::close(m_fd);
}

const std::shared_ptr<SharedDescriptor>& FileObject::SharedHandle() const {
    if (!m_descriptor) m_descriptor = std::make_shared<SharedDescriptor>(m_fd);
    return m_descriptor;
}

bool FileObject::Size(std::uint64_t* out) const {
    if (!CanWrite() && !(m_shareMode & FILE_SHARE_WRITE)) {
        *out = m_sizeAtOpen;
        return true;
    }
    struct stat info {};
    // FailWith sets the last error and its FALSE becomes this function's false.
    if (fstat(Descriptor(), &info) != 0) return FailWith(ErrorFromErrno(errno));
    *out = static_cast<std::uint64_t>(info.st_size);
    return true;
}

const FileIdentity& FileObject::Identity() const {
    struct stat info {};
    // If fstat fails the identity stays marked as unknown, so the next call asks again; this one
    // returns the record with its inode still 0.
    if (!m_identityKnown && fstat(Descriptor(), &info) == 0) {
        m_identity = IdentityOfStatus(info);
        m_identityKnown = true;
    }
    return m_identity;
}

void FileObject::HoldUnderName() {
    // A handle that already holds an entry is left alone, so calling this twice, or on a file
    // opened by name, changes nothing.
    if (!m_entry.Held()) m_entry.AcquireUnidentified(Descriptor(), m_access, m_shareMode);
}

FileObject* FileFromHandle(HANDLE file) {
    // A file object is of no class but its own (it is final): its type is told by one compare.
    KernelObject* found = LookupKernelObject(file);
    // The null test must come first: typeid on a dereferenced null pointer throws.
    if (!found || typeid(*found) != typeid(FileObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<FileObject*>(found);
}

namespace {

// Callers pass -1 when there is nothing to close. The error arrives by value, so it was worked out
// before close can change errno, and it is set last so that it is what the caller of the open
// sees.
HANDLE FailOpen(int fd, DWORD error) {
    if (fd >= 0) ::close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// The handle of a descriptor just opened, with its one status call. `entry` holds the share
// check when it was made before the open; otherwise it is made here.
HANDLE AdoptDescriptor(int fd, int openFlags, HandleUse use, DWORD access, DWORD shareMode, OpenFileEntry entry,
                       bool checkedFirst) {
    // A folder, a pipe or a device in a file's place is refused, as the handheld refuses a folder.
    struct stat info {};
    // True where the descriptor's flags stay as they are: a mapping handle keeps the no-wait flag,
    // and an open made without that flag has nothing to clear. Otherwise KeepRegularFile gets the
    // open flags along with the descriptor.
    const bool waitsCleared = use == HandleUse::kMapping || !(openFlags & kOpenWithoutWaiting);
    const bool regular = waitsCleared ? IsRegularFile(fd, &info) : KeepRegularFile(fd, openFlags, &info);
    if (!regular) return FailOpen(fd, ErrorFromErrno(errno));
    // The identity comes from the descriptor, so the share check is about the file really opened,
    // even if the path has come to name another one. A refusal closes the descriptor.
    if (!checkedFirst && !entry.Acquire(IdentityOfStatus(info), access, shareMode))
        return FailOpen(fd, ERROR_SHARING_VIOLATION);
    // From here the FileObject owns the descriptor and the share entry, and both go when it is
    // destroyed.
    return RegisterKernelObject(std::make_unique<FileObject>(fd, access, shareMode, info, std::move(entry)));
}

// The open's flags before its disposition adds any: a link is never followed, nothing waited on.
int OpenFlagsFor(DWORD access) {
    // An access with neither bit still opens with O_RDONLY, since open needs some mode. ReadFile
    // refuses such a handle all the same, because CanRead looks at the requested access.
    const int mode = (access & GENERIC_WRITE) ? ((access & GENERIC_READ) ? O_RDWR : O_WRONLY) : O_RDONLY;
    return O_CLOEXEC | O_NOFOLLOW | kOpenWithoutWaiting | mode;
}

}  // namespace

HANDLE OpenFileHandle(LPCWSTR fileName, DWORD access, DWORD shareMode, DWORD creationDisposition, HandleUse use) {
    int flags = OpenFlagsFor(access);
    // An existing file named in its stored case opens in one call, its folders unsearched.
    if (creationDisposition == OPEN_EXISTING) {
        // A negative result is not reported: whatever the reason, the open goes on to the full
        // resolution below, which finds the entry or sets the error.
        if (int fd = OpenExactDevicePath(fileName, flags); fd >= 0) {
            HANDLE handle = AdoptDescriptor(fd, flags, use, access, shareMode, OpenFileEntry(), false);
            // On failure AdoptDescriptor has already set the last error, which must not be
            // overwritten.
            if (handle != INVALID_HANDLE_VALUE) SetLastError(ERROR_SUCCESS);
            return handle;
        }
    }
    // The resolution saw what the path names: nothing asks the file system again before the open.
    ResolvedPath resolved;
    // The last error is left as the resolution set it.
    if (!ResolveDevicePath(fileName, &resolved)) return INVALID_HANDLE_VALUE;
    if (resolved.isRoot) return FailOpen(-1, ERROR_ACCESS_DENIED);
    return OpenDeviceEntry(FoundDeviceEntry{resolved.path, resolved.type}, access, shareMode, creationDisposition, use);
}

HANDLE OpenDeviceEntry(const FoundDeviceEntry& found, DWORD access, DWORD shareMode, DWORD creationDisposition,
                       HandleUse use) {
    int flags = OpenFlagsFor(access);
    if (found.type == fs::file_type::directory) return FailOpen(-1, ERROR_ACCESS_DENIED);
    // A missing entry is let through here because the disposition decides about it: CREATE_ALWAYS
    // makes the file, while OPEN_EXISTING runs into ENOENT at the open.
    if (found.type != fs::file_type::regular && found.type != fs::file_type::not_found)
        return FailOpen(-1, ERROR_FILE_INVALID);
    bool creates = false;
    switch (creationDisposition) {
    // O_EXCL leaves the question of existence to the open itself, so a file that appeared after
    // the look-up is not opened by mistake but gives EEXIST.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; creates = true; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; creates = true; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; creates = true; break;
    case TRUNCATE_EXISTING:
        if (!(access & GENERIC_WRITE)) return FailOpen(-1, ERROR_INVALID_PARAMETER);
        flags |= O_TRUNC;
        // No file is made here, but the truncation counts as a creation for the armed faults.
        // Without O_CREAT a missing file still fails.
        creates = true;
        break;
    default: return FailOpen(-1, ERROR_INVALID_PARAMETER);
    }
    // Placed before the open, so an armed fault neither makes nor empties a file.
    if (creates && ShouldFailFileOperation(FileOperation::Create)) return FailOpen(-1, ERROR_DISK_FULL);
    bool existed = found.type != fs::file_type::not_found;
    // The share check comes before any truncation, so a refused open changes nothing; an open
    // that changes nothing is checked on its descriptor.
    const bool checkedFirst = existed && (flags & O_TRUNC);
    OpenFileEntry entry;
    // CREATE_ALWAYS and TRUNCATE_EXISTING on a file that is there take this way. OPEN_ALWAYS, or
    // CREATE_ALWAYS on a free name, empties nothing and is checked in AdoptDescriptor.
    if (checkedFirst) {
        FileIdentity identity;
        if (IdentityOfEntry(found, &identity) && !entry.Acquire(identity, access, shareMode))
            return FailOpen(-1, ERROR_SHARING_VIOLATION);
    }
    // With a folder descriptor only the last name is resolved, within that open folder. The mode
    // 0644 matters just when O_CREAT makes a file, and the process's umask still applies to it.
    int fd = found.folderFd >= 0 ? ::openat(found.folderFd, found.path.filename().c_str(), flags, 0644)
                                 : ::open(found.path.c_str(), flags, 0644);
    // ENOENT does not tell whether the file or its folder is missing, so MissingError looks at the
    // parent. EEXIST becomes ERROR_FILE_EXISTS here, where ErrorFromErrno would answer
    // ERROR_ALREADY_EXISTS.
    if (fd < 0)
        return FailOpen(-1, errno == ENOENT   ? MissingError(found.path)
                            : errno == EEXIST ? ERROR_FILE_EXISTS
                                              : ErrorFromErrno(errno));
    // Noted before the descriptor is adopted: a failure there closes the descriptor, but the new
    // name stays in the folder.
    if (!existed) NoteDeviceEntryAdded(found.path, found.folderFd);
    HANDLE handle = AdoptDescriptor(fd, flags, use, access, shareMode, std::move(entry), checkedFirst);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    // The last error carries news even on success: with OPEN_ALWAYS or CREATE_ALWAYS,
    // ERROR_ALREADY_EXISTS tells the caller that the file was there before.
    bool reportsExisting = existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenUnnamedDeviceFile(int folderFd, const struct stat& folderStatus, DWORD access, DWORD shareMode) {
    // O_TMPFILE demands a writable mode, so a request without GENERIC_WRITE is refused before the
    // system call.
    if (!(access & GENERIC_WRITE)) return FailOpen(-1, ERROR_INVALID_PARAMETER);
    if (ShouldFailFileOperation(FileOperation::Create)) return FailOpen(-1, ERROR_DISK_FULL);
    // Nothing but a new regular file can come of it: no link to refuse, nothing to wait on.
    const int flags = O_TMPFILE | O_CLOEXEC | ((access & GENERIC_READ) ? O_RDWR : O_WRONLY);
    // O_TMPFILE takes a folder rather than a file name; "." is the folder of the descriptor
    // itself.
    const int fd = ::openat(folderFd, ".", flags, 0644);
    // These three codes are taken to mean that unnamed files are not offered here, and they get an
    // error of their own so that a caller can tell this from a real failure.
    if (fd < 0)
        return FailOpen(-1, errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? ERROR_NOT_SUPPORTED
                                                                                   : ErrorFromErrno(errno));
    // Empty, and reachable by no one else until it is named (HoldUnderName): there is nothing to
    // ask of it, and nothing for the share checks to hold yet.
    struct stat info {};
    // The record is filled by hand to save a status call. Its inode stays 0, which makes the
    // FileObject ask for the identity at the first need, and its size of 0 is right for a new
    // file.
    info.st_mode = S_IFREG;
    info.st_dev = folderStatus.st_dev;
    HANDLE handle = RegisterKernelObject(std::make_unique<FileObject>(fd, access, shareMode, info, OpenFileEntry()));
    if (handle != INVALID_HANDLE_VALUE) SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace host::sys

using namespace host::sys;

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD, HANDLE) {
    return OpenFileHandle(fileName, desiredAccess, shareMode, creationDisposition);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, LPVOID) {
    // Cleared before any check, so a caller that ignores the result does not take an old count for
    // bytes read.
    if (bytesRead) *bytesRead = 0;
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    if (!object->CanRead()) return FailWith(ERROR_ACCESS_DENIED);
    if (!buffer && bytesToRead > 0) return FailWith(ERROR_INVALID_PARAMETER);
    DWORD total = 0;
    // One read may bring less than asked, so the loop goes on until the buffer is full or the file
    // ends.
    while (total < bytesToRead) {
        ssize_t n = ::read(object->Descriptor(), static_cast<BYTE*>(buffer) + total, bytesToRead - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FailWith(ERROR_READ_FAULT);
        // The end of the file is a success with a smaller count: with 10 bytes left and 64 asked
        // for, the result is TRUE and 10. CopyFileW ends its loop on a count of 0.
        if (n == 0) break;
        total += static_cast<DWORD>(n);
    }
    if (bytesRead) *bytesRead = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, LPVOID) {
    if (bytesWritten) *bytesWritten = 0;
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return FailWith(ERROR_ACCESS_DENIED);
    if (!buffer && bytesToWrite > 0) return FailWith(ERROR_INVALID_PARAMETER);
    // Checked before the first byte goes out, so an armed fault leaves the file unchanged and the
    // count 0.
    if (ShouldFailFileOperation(FileOperation::Write)) return FailWith(ERROR_DISK_FULL);
    std::size_t written = 0;
    bool whole = WriteAll(object->Descriptor(), static_cast<const BYTE*>(buffer), bytesToWrite, &written);
    // Reported on failure too: some bytes may have reached the file before the error.
    if (bytesWritten) *bytesWritten = static_cast<DWORD>(written);
    return whole ? TRUE : FailWith(errno ? ErrorFromErrno(errno) : ERROR_DISK_FULL);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    FileObject* object = FileFromHandle(file);
    if (!object) return INVALID_SET_FILE_POINTER;
    // The low half goes through an unsigned type so that its top bit does not spread over the high
    // half: high 1 with distance -1 gives 0x1FFFFFFFF. High -1 with distance -16 gives -16.
    // Without a high half the distance is a signed 32-bit move.
    std::int64_t move = distanceHigh ? (static_cast<std::int64_t>(*distanceHigh) << 32) |
                                           static_cast<std::uint32_t>(distance)
                                     : distance;
    int whence = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR : moveMethod == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t position = ::lseek(object->Descriptor(), static_cast<off_t>(move), whence);
    if (position < 0) {
        // The whence value has been checked above, so EINVAL speaks of the resulting offset, such
        // as a move to before the start of the file.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    // A valid low half can equal INVALID_SET_FILE_POINTER; a last error of ERROR_SUCCESS is how
    // the caller tells the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh) {
    FileObject* object = FileFromHandle(file);
    std::uint64_t size = 0;
    if (!object || !object->Size(&size)) return INVALID_FILE_SIZE;
    // A size of 5 GiB, 0x140000000, gives 1 here and 0x40000000 as the result. A caller that
    // passes null sees the low half alone.
    if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
    // As in SetFilePointer, this tells a low half equal to INVALID_FILE_SIZE from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL SetEndOfFile(HANDLE file) {
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    if (!object->CanWrite()) return FailWith(ERROR_ACCESS_DENIED);
    // A move by 0 from the current place just asks for the position. The file is then cut there
    // or, if the position lies past its end, extended with zeros.
    off_t position = ::lseek(object->Descriptor(), 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(object->Descriptor(), position) != 0) return FailWith(ErrorFromErrno(errno));
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    if (ShouldFailFileOperation(FileOperation::Flush)) return FailWith(ERROR_WRITE_FAULT);
    // EINVAL is how a sync call says that the descriptor does not support syncing; it counts as
    // success.
    if (host::sys::SyncDescriptor(object->Descriptor()) != 0 && errno != EINVAL) return FailWith(ErrorFromErrno(errno));
    return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    struct stat info {};
    if (fstat(object->Descriptor(), &info) != 0) return FailWith(ErrorFromErrno(errno));
    FileTimesFromStat(info, creation, lastAccess, lastWrite);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    (void)creation;  // this machine keeps no creation time apart from the others
    FileObject* object = FileFromHandle(file);
    if (!object) return FALSE;
    // UTIME_OMIT leaves a time as it is, so a null argument changes nothing. The order is fixed by
    // futimens: access first, then modification.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    if (lastAccess) times[0] = TimespecFromFileTime(*lastAccess);
    if (lastWrite) times[1] = TimespecFromFileTime(*lastWrite);
    if (::futimens(object->Descriptor(), times) != 0) return FailWith(ErrorFromErrno(errno));
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    ResolvedPath resolved;
    if (!ResolveDevicePath(fileName, &resolved)) return FALSE;
    if (!Exists(resolved.path)) return FailWith(MissingError(resolved.path));
    if (resolved.isRoot || IsDirectory(resolved.path)) return FailWith(ERROR_ACCESS_DENIED);
    // unlink would remove the name of an open file without complaint, so the refusal has to be
    // made here.
    if (InUse(resolved.path)) return FailWith(ERROR_SHARING_VIOLATION);
    if (::unlink(resolved.path.c_str()) != 0) return FailWith(ErrorFromErrno(errno));
    // The note follows the unlink, so a refused deletion is not announced as a removal.
    NoteDeviceEntryRemoved(resolved.path);
    return TRUE;
}

namespace {

BOOL MovePath(LPCWSTR existingName, LPCWSTR newName, bool replaceExisting) {
    ResolvedPath from;
    ResolvedPath to;
    if (!ResolveDevicePath(existingName, &from) || !ResolveDevicePath(newName, &to)) return FALSE;
    // The resolutions saw what both paths name: the checks below ask the file system no more
    // than they must.
    if (from.type == fs::file_type::not_found) return FailWith(MissingError(from.path));
    // Neither the root nor a storage card can be moved, and nothing can take the root's place.
    if (from.isRoot || to.isRoot || from.isStorageCard) return FailWith(ERROR_ACCESS_DENIED);
    fs::path target = to.path;
    if (target == from.path) {
        // The same entry in other case: a rename of the case alone.
        std::u16string_view text(newName);
        // Only the last part of the new name is wanted: in \A\readme.TXT the cut is at 2 and
        // readme.TXT remains. Without a separator find_last_of gives npos, and npos + 1 wraps to
        // 0, so the whole text is taken.
        std::size_t cut = text.find_last_of(u"\\/");
        target = from.path.parent_path() / ToUtf8(text.substr(cut + 1));
    } else if (to.type != fs::file_type::not_found) {
        // A folder in the way is refused even when replacing is allowed.
        if (!replaceExisting || to.type == fs::file_type::directory) return FailWith(ERROR_ALREADY_EXISTS);
        if (InUse(target)) return FailWith(ERROR_SHARING_VIOLATION);
    }
    if (!IsDirectory(target.parent_path())) return FailWith(ERROR_PATH_NOT_FOUND);
    if (InUse(from.path)) return FailWith(ERROR_SHARING_VIOLATION);
    // The added slashes compare whole names: /d/ab/ does not start with /d/a/, so that move is
    // allowed, while /d/a/b/ does and is refused. A folder moved to its very own path is refused
    // too; a change of case differs in the text and passes.
    if (from.type == fs::file_type::directory && (target.native() + "/").starts_with(from.path.native() + "/"))
        return FailWith(ERROR_ACCESS_DENIED);  // a folder cannot move into itself
    if (ShouldFailFileOperation(FileOperation::Rename)) return FailWith(ERROR_WRITE_FAULT);
    // rename puts the new entry in the target's place in one step, so no moment is left in which
    // the target name is missing.
    if (::rename(from.path.c_str(), target.c_str()) != 0) return FailWith(ErrorFromErrno(errno));
    NoteDeviceEntryMoved(from.path, target);
    return TRUE;
}

}  // namespace

BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName) { return MovePath(existingName, newName, false); }

BOOL MoveFileExW(LPCWSTR existingName, LPCWSTR newName, DWORD flags) {
    // Of the flags only MOVEFILE_REPLACE_EXISTING has an effect.
    return MovePath(existingName, newName, (flags & MOVEFILE_REPLACE_EXISTING) != 0);
}

BOOL CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists) {
    HANDLE source = OpenFileHandle(existingName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (source == INVALID_HANDLE_VALUE) return FALSE;
    FILETIME lastWrite;
    GetFileTime(source, nullptr, nullptr, &lastWrite);
    // The source is still open with FILE_SHARE_READ alone. When a file is copied onto itself, this
    // open asks to write it, and OpenDeviceEntry makes the share check before it truncates
    // anything.
    HANDLE target = OpenFileHandle(newName, GENERIC_WRITE, 0, failIfExists ? CREATE_NEW : CREATE_ALWAYS);
    if (target == INVALID_HANDLE_VALUE) {
        // Kept in a local because CloseHandle may change the last error.
        DWORD error = GetLastError();
        CloseHandle(source);
        return FailWith(error);
    }
    std::vector<BYTE> buffer(64 * 1024);
    BOOL ok = TRUE;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            ok = FALSE;
            break;
        }
        if (got == 0) break;
        DWORD put = 0;
        if (!WriteFile(target, buffer.data(), got, &put, nullptr) || put != got) {
            ok = FALSE;
            break;
        }
    }
    // Taken before the calls below can replace the error of the failed read or write.
    DWORD error = GetLastError();
    // Set after the last write, since each write would move the time on again.
    if (ok) SetFileTime(target, nullptr, nullptr, &lastWrite);
    CloseHandle(source);
    CloseHandle(target);
    if (!ok) {
        // The partial copy is removed. Both handles must be closed by now, because DeleteFileW
        // refuses a file in use.
        DeleteFileW(newName);
        return FailWith(error);
    }
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    ResolvedPath resolved;
    if (!ResolveDevicePath(pathName, &resolved)) return FALSE;
    if (resolved.isRoot || Exists(resolved.path)) return FailWith(ERROR_ALREADY_EXISTS);
    // Only the last folder of the path is made; the one above it must exist.
    if (!IsDirectory(resolved.path.parent_path())) return FailWith(ERROR_PATH_NOT_FOUND);
    if (ShouldFailFileOperation(FileOperation::Create)) return FailWith(ERROR_DISK_FULL);
    if (::mkdir(resolved.path.c_str(), 0755) != 0) return FailWith(ErrorFromErrno(errno));
    NoteDeviceEntryAdded(resolved.path);
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    ResolvedPath resolved;
    if (!ResolveDevicePath(pathName, &resolved)) return FALSE;
    if (resolved.isRoot || resolved.isStorageCard) return FailWith(ERROR_ACCESS_DENIED);
    if (!Exists(resolved.path)) return FailWith(MissingError(resolved.path));
    if (!IsDirectory(resolved.path)) return FailWith(ERROR_DIRECTORY);
    // rmdir removes empty folders alone; for others ENOTEMPTY becomes ERROR_DIR_NOT_EMPTY.
    if (::rmdir(resolved.path.c_str()) != 0) return FailWith(ErrorFromErrno(errno));
    NoteDeviceEntryRemoved(resolved.path);
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    ResolvedPath resolved;
    if (!ResolveDevicePath(fileName, &resolved)) return INVALID_FILE_ATTRIBUTES;
    struct stat info {};
    // Whatever makes lstat fail is reported as a missing file or folder, and a link is described
    // itself rather than its target.
    if (lstat(resolved.path.c_str(), &info) != 0) {
        SetLastError(MissingError(resolved.path));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesFromStat(info, resolved.isStorageCard);
}
