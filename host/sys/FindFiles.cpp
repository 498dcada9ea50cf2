// Folder search (FindFirstFileW / FindNextFileW / FindClose): the matching entries of a
// folder are listed once, at the first call, in name order, and handed out one per call.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <dirent.h>
#include <vector>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileStat.h"
#include "host/sys/FileTouches.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "host/sys/Wildcard.h"
#include "host/win/WinUser.h"

namespace fs = std::filesystem;

namespace host::sys {

namespace {

// One entry as the listing found it; its record is made when it is handed out, so that a
// listing of a large folder copies no whole records around.
struct FoundEntry {
    std::u16string name;
    std::u16string folded;
    struct stat info;
    bool isStorageCard;
};

WIN32_FIND_DATAW FindDataOf(const FoundEntry& entry) {
    const struct stat& info = entry.info;
    WIN32_FIND_DATAW data;
    data.dwFileAttributes = AttributesFromStat(info, entry.isStorageCard);
    FileTimesFromStat(info, &data.ftCreationTime, &data.ftLastAccessTime, &data.ftLastWriteTime);
    if (!S_ISDIR(info.st_mode)) {
        auto size = static_cast<std::uint64_t>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    // The object identifier tells a file from another one put in its place under the same name.
    const auto device = static_cast<std::uint64_t>(info.st_dev), inode = static_cast<std::uint64_t>(info.st_ino);
    data.dwOID = static_cast<DWORD>(inode ^ (inode >> 32) ^ (device * 0x9E3779B1u));
    std::copy(entry.name.begin(), entry.name.end(), data.cFileName);
    return data;
}

class FindObject final : public KernelObject {
public:
    explicit FindObject(std::vector<FoundEntry> entries) : m_entries(std::move(entries)) {}
    bool Next(WIN32_FIND_DATAW* out) {
        if (m_next >= m_entries.size()) return false;
        *out = FindDataOf(m_entries[m_next++]);
        return true;
    }

private:
    std::vector<FoundEntry> m_entries;
    std::size_t m_next = 0;
};

// The entries of a folder matching the pattern, in the order of their folded names. Links,
// the host's own files in the root and names the record cannot hold are left out: no device
// path could reach them.
std::vector<FoundEntry> ListMatches(const fs::path& folder, bool folderIsRoot, std::u16string_view pattern) {
    std::vector<FoundEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    while (dirent* entry = ::readdir(dir)) {
        std::string_view machineName = entry->d_name;
        if (machineName == "." || machineName == "..") continue;
        std::u16string name = FromUtf8(machineName);
        if (name.size() >= MAX_PATH || !MatchesWildcard(pattern, name)) continue;
        ResolvedPath check;
        if (folderIsRoot && !ResolveDevicePath((u"\\" + name).c_str(), &check)) continue;
        // Relative to the open folder: no walk of the whole path again for every entry.
        NoteFileTouch(name);
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
            continue;
        // The resolution above has already read the card list for a top-level folder.
        const bool isCard = folderIsRoot && S_ISDIR(info.st_mode) && check.isStorageCard;
        std::u16string folded = FoldCase(name);
        entries.push_back({std::move(name), std::move(folded), info, isCard});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.folded < b.folded; });
    return entries;
}

}  // namespace

}  // namespace host::sys

using namespace host::sys;

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW findData) {
    if (!pattern || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view text(pattern);
    std::size_t cut = text.find_last_of(u"\\/");
    if (cut == std::u16string_view::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string folderPath(text.substr(0, cut + 1));
    std::u16string_view namePattern = text.substr(cut + 1);
    ResolvedPath folder;
    if (!ResolveDevicePath(folderPath.c_str(), &folder)) return INVALID_HANDLE_VALUE;
    struct stat info {};
    if (lstat(folder.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<FoundEntry> entries = namePattern.empty() ? std::vector<FoundEntry>{}
                                                                : ListMatches(folder.path, folder.isRoot, namePattern);
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto object = std::make_unique<FindObject>(std::move(entries));
    object->Next(findData);
    return RegisterKernelObject(std::move(object));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData) {
    auto* object = dynamic_cast<FindObject*>(LookupKernelObject(find));
    if (!object || !findData) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->Next(findData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    if (!dynamic_cast<FindObject*>(LookupKernelObject(find))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(find);
}
