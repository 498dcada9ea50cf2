// The kernel object behind a file handle of CreateFileW: the open descriptor of the
// resolved file with the access it was opened for.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "host/sys/KernelObjects.h"
#include "host/sys/OpenFiles.h"
#include "host/sys/WinBaseFiles.h"

namespace host::sys {

// An open descriptor, closed when the last object sharing it (a file handle, the mappings
// made from it) goes: a mapping outlives its file handle without a descriptor of its own.
class SharedDescriptor {
public:
    explicit SharedDescriptor(int fd) : m_fd(fd) {}
    SharedDescriptor(const SharedDescriptor&) = delete;
    SharedDescriptor& operator=(const SharedDescriptor&) = delete;
    ~SharedDescriptor();
    int Get() const { return m_fd; }

private:
    int m_fd;
};

class FileObject final : public KernelObject {
public:
    // `atOpen` is the descriptor's status taken when it was opened.
    FileObject(int fd, DWORD access, DWORD shareMode, const struct stat& atOpen, OpenFileEntry entry);
    ~FileObject() override;

    int Descriptor() const { return m_fd; }
    // The descriptor as a mapping made from the file shares it: made at the first mapping, so
    // that a file never mapped (nearly every one) is closed with its handle and shares nothing.
    const std::shared_ptr<SharedDescriptor>& SharedHandle() const;
    // The file's identity: for a file opened without a name, asked at the first need.
    const FileIdentity& Identity() const;
    // The file system the file is on (its device number), known without asking.
    std::uint64_t FileSystem() const { return m_identity.device; }
    bool CanRead() const { return (m_access & GENERIC_READ) != 0; }
    bool CanWrite() const { return (m_access & GENERIC_WRITE) != 0; }
    // The file's size. While neither this handle nor any other of this process may write
    // the file (its share mode refuses writers), the size seen at open stands; otherwise
    // the file is asked. False (and the last error) when that fails.
    bool Size(std::uint64_t* out) const;
    // A file opened without a name has just been given one: from now on this handle holds it
    // for the share checks of other opens, as an open by its name would.
    void HoldUnderName();

private:
    int m_fd;
    mutable std::shared_ptr<SharedDescriptor> m_descriptor;  // once shared, the owner of m_fd
    DWORD m_access;
    DWORD m_shareMode;
    mutable FileIdentity m_identity;
    mutable bool m_identityKnown;
    std::uint64_t m_sizeAtOpen;
    OpenFileEntry m_entry;
};

// The file object of a handle, or null (and ERROR_INVALID_HANDLE) when it is none.
FileObject* FileFromHandle(HANDLE file);

// What a handle is opened for. A mapping's handle keeps the open's not waiting: its pages
// come in whatever the file's status flags say, and so do a regular file's reads, so clearing
// it would only cost every database open a call.
enum class HandleUse { kFile, kMapping };

// Opens a device path as CreateFileW does; the common step of CreateFileW and
// CreateFileForMappingW.
HANDLE OpenFileHandle(LPCWSTR fileName, DWORD access, DWORD shareMode, DWORD creationDisposition,
                      HandleUse use = HandleUse::kFile);

// An entry of the device as a look-up left it: its machine path and the type seen there
// (not_found for one to be made); with `folderFd` the open descriptor of its folder, which
// the calls then reach it through by its name alone.
struct FoundDeviceEntry {
    std::filesystem::path path;
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
    int folderFd = -1;
};

// The open of such an entry as OpenFileHandle makes it after its look-up (never the root).
HANDLE OpenDeviceEntry(const FoundDeviceEntry& found, DWORD access, DWORD shareMode, DWORD creationDisposition,
                       HandleUse use = HandleUse::kFile);
// A new file in the folder of `folderFd` that has no name yet (it is gone when its last handle
// closes); INVALID_HANDLE_VALUE with ERROR_NOT_SUPPORTED where the file system makes none.
// `folderStatus` is the folder's, whose file system the file is on.
HANDLE OpenUnnamedDeviceFile(int folderFd, const struct stat& folderStatus, DWORD access, DWORD shareMode);
// The identity of the file the entry names, a link not followed.
bool IdentityOfEntry(const FoundDeviceEntry& found, FileIdentity* out);

}  // namespace host::sys
