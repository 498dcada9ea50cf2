// Read-only file mappings: a mapping object keeps its own descriptor of the file, so the
// file handle may be closed while the mapping and its views live on.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "host/sys/FileErrors.h"
#include "host/sys/FileObject.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"

namespace host::sys {

namespace {

// Views may start at multiples of the platform's allocation granularity.
constexpr std::uint64_t kAllocationGranularity = 64 * 1024;

class MappingObject final : public KernelObject {
public:
    MappingObject(int fd, std::uint64_t size, OpenFileEntry entry) : m_fd(fd), m_size(size), m_entry(std::move(entry)) {}
    ~MappingObject() override { ::close(m_fd); }
    int Descriptor() const { return m_fd; }
    std::uint64_t Size() const { return m_size; }
    const FileIdentity& Identity() const { return m_identity; }
    void SetIdentity(const FileIdentity& identity) { m_identity = identity; }

private:
    int m_fd;
    std::uint64_t m_size;
    OpenFileEntry m_entry;
    FileIdentity m_identity;
};

struct View {
    std::size_t length = 0;
    OpenFileEntry entry;  // a view keeps its file in use until it is unmapped
};

struct ViewTable {
    std::mutex mutex;
    std::unordered_map<const void*, View> views;
};

ViewTable& Views() {
    static ViewTable table;
    return table;
}

}  // namespace

}  // namespace host::sys

using namespace host::sys;

HANDLE CreateFileForMappingW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                             DWORD creationDisposition, DWORD, HANDLE) {
    if (desiredAccess & GENERIC_WRITE) {
        // Mappings are read-only here; a writable one is not offered.
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return OpenFileHandle(fileName, desiredAccess, shareMode, creationDisposition);
}

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
    if (protect != PAGE_READONLY || name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    FileObject* object = FileFromHandle(file);
    if (!object) return HANDLE();
    struct stat info {};
    if (fstat(object->Descriptor(), &info) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return HANDLE();
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t wanted = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    // An empty file cannot be mapped, and a read-only mapping cannot grow the file.
    if (size == 0 || wanted > size) {
        SetLastError(size == 0 ? ERROR_FILE_INVALID : ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    if (wanted != 0) size = wanted;
    int fd = ::fcntl(object->Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return HANDLE();
    }
    FileIdentity identity;
    IdentityOfDescriptor(fd, &identity);
    OpenFileEntry entry;
    entry.Acquire(identity, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    auto mapping = std::make_unique<MappingObject>(fd, size, std::move(entry));
    mapping->SetIdentity(identity);
    return RegisterKernelObject(std::move(mapping));
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, DWORD bytesToMap) {
    auto* object = dynamic_cast<MappingObject*>(LookupKernelObject(mapping));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
    if (desiredAccess != FILE_MAP_READ || offset % kAllocationGranularity != 0 || offset >= object->Size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::uint64_t length = bytesToMap == 0 ? object->Size() - offset : bytesToMap;
    if (length > object->Size() - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* view = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, object->Descriptor(),
                        static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    View record;
    record.length = static_cast<std::size_t>(length);
    record.entry.Acquire(object->Identity(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ViewTable& table = Views();
    std::lock_guard lock(table.mutex);
    table.views.emplace(view, std::move(record));
    return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
    ViewTable& table = Views();
    std::lock_guard lock(table.mutex);
    auto found = table.views.find(baseAddress);
    if (found == table.views.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ::munmap(const_cast<void*>(baseAddress), found->second.length);
    table.views.erase(found);
    return TRUE;
}
