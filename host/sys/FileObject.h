// The kernel object behind a file handle of CreateFileW: the open descriptor of the
// resolved file with the access it was opened for.
#pragma once

#include <filesystem>

#include "host/sys/KernelObjects.h"
#include "host/sys/OpenFiles.h"
#include "host/sys/WinBaseFiles.h"

namespace host::sys {

class FileObject final : public KernelObject {
public:
    FileObject(int fd, DWORD access, OpenFileEntry entry);
    ~FileObject() override;

    int Descriptor() const { return m_fd; }
    bool CanRead() const { return (m_access & GENERIC_READ) != 0; }
    bool CanWrite() const { return (m_access & GENERIC_WRITE) != 0; }

private:
    int m_fd;
    DWORD m_access;
    OpenFileEntry m_entry;
};

// The file object of a handle, or null (and ERROR_INVALID_HANDLE) when it is none.
FileObject* FileFromHandle(HANDLE file);

// Opens a device path as CreateFileW does; the common step of CreateFileW and
// CreateFileForMappingW.
HANDLE OpenFileHandle(LPCWSTR fileName, DWORD access, DWORD shareMode, DWORD creationDisposition);

}  // namespace host::sys
