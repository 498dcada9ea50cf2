// Read-only file mappings: a mapping object shares the descriptor of its file handle, so the
// handle may be closed while the mapping and its views live on.
#include <sys/mman.h>

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "host/sys/FileErrors.h"
#include "host/sys/FileObject.h"
#include "host/sys/IdleViews.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"

namespace host::sys {

namespace {

// Views may start at multiples of the platform's allocation granularity.
constexpr std::uint64_t kAllocationGranularity = 64 * 1024;

class MappingObject final : public KernelObject {
public:
    MappingObject(std::shared_ptr<SharedDescriptor> descriptor, std::uint64_t size, const FileIdentity& identity,
                  OpenFileEntry entry)
        : m_descriptor(std::move(descriptor)), m_size(size), m_identity(identity), m_entry(std::move(entry)) {}
    int Descriptor() const { return m_descriptor->Get(); }
    std::uint64_t Size() const { return m_size; }
    const FileIdentity& Identity() const { return m_identity; }

private:
    std::shared_ptr<SharedDescriptor> m_descriptor;
    std::uint64_t m_size;
    FileIdentity m_identity;
    OpenFileEntry m_entry;
};

// What a view maps: the same range of the same file is the same view.
struct ViewRange {
    FileIdentity identity;
    std::uint64_t offset = 0;
    std::size_t length = 0;
    friend bool operator==(const ViewRange&, const ViewRange&) = default;
};

struct View {
    ViewRange range;
    OpenFileEntry entry;  // a view keeps its file in use until it is unmapped
};

struct IdleView {
    const void* base;
    ViewRange range;
};

// Modules are closed and opened again often. An unmapped view stays mapped a while, its
// file no longer in use, so that mapping the same range again costs no new mapping and no
// page faults: a shared mapping of the same file shows what a new one would.
constexpr std::size_t kIdleViews = 4;

struct ViewTable {
    std::mutex mutex;
    std::unordered_map<const void*, View> views;
    std::deque<IdleView> idle;  // the most recently unmapped first

    void* TakeIdle(const ViewRange& range) {
        for (auto it = idle.begin(); it != idle.end(); ++it) {
            if (it->range == range) {
                void* base = const_cast<void*>(it->base);
                idle.erase(it);
                return base;
            }
        }
        return nullptr;
    }

    void KeepIdle(const void* base, const ViewRange& range) {
        idle.push_front({base, range});
        while (idle.size() > kIdleViews) DropOldestIdle();
    }

    void DropOldestIdle() {
        ::munmap(const_cast<void*>(idle.back().base), idle.back().range.length);
        idle.pop_back();
    }
};

ViewTable& Views() {
    static ViewTable table;
    return table;
}

}  // namespace

void testing::UnmapIdleViews() {
    ViewTable& table = Views();
    std::lock_guard lock(table.mutex);
    while (!table.idle.empty()) table.DropOldestIdle();
}

}  // namespace host::sys

using namespace host::sys;

HANDLE CreateFileForMappingW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                             DWORD creationDisposition, DWORD, HANDLE) {
    if (desiredAccess & GENERIC_WRITE) {
        // Mappings are read-only here; a writable one is not offered.
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return OpenFileHandle(fileName, desiredAccess, shareMode, creationDisposition, HandleUse::kMapping);
}

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
    if (protect != PAGE_READONLY || name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    FileObject* object = FileFromHandle(file);
    std::uint64_t size = 0;
    if (!object || !object->Size(&size)) return HANDLE();
    std::uint64_t wanted = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
    // An empty file cannot be mapped, and a read-only mapping cannot grow the file.
    if (size == 0 || wanted > size) {
        SetLastError(size == 0 ? ERROR_FILE_INVALID : ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    if (wanted != 0) size = wanted;
    OpenFileEntry entry;
    entry.Acquire(object->Identity(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    return RegisterKernelObject(
        std::make_unique<MappingObject>(object->SharedHandle(), size, object->Identity(), std::move(entry)));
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
    View record;
    record.range = {object->Identity(), offset, static_cast<std::size_t>(length)};
    record.entry.Acquire(object->Identity(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ViewTable& table = Views();
    std::lock_guard lock(table.mutex);
    void* view = table.TakeIdle(record.range);
    if (!view) {
        view = ::mmap(nullptr, record.range.length, PROT_READ, MAP_SHARED, object->Descriptor(),
                      static_cast<off_t>(offset));
        if (view == MAP_FAILED) {
            SetLastError(ErrorFromErrno(errno));
            return nullptr;
        }
    }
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
    table.KeepIdle(baseAddress, found->second.range);
    table.views.erase(found);
    return TRUE;
}
