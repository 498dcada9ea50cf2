// A device folder resolved once and held open by its descriptor, for a run of file calls on
// the names in it: a copy of many files into one folder then walks no path again. Each name
// is found in that folder alone without regard to case, as a path's look-up finds it, and
// reached through the descriptor; no link is followed, and what the path calls refuse (a link,
// a folder or another kind of entry in a file's place, a name no device file can have) is
// refused here with the same errors.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/sys/DeviceFolder.h"
#include "host/sys/OpenFiles.h"
#include "host/win/WinTypes.h"

namespace host::sys {

class HeldDeviceFolder {
public:
    HeldDeviceFolder() = default;
    HeldDeviceFolder(const HeldDeviceFolder&) = delete;
    HeldDeviceFolder& operator=(const HeldDeviceFolder&) = delete;
    ~HeldDeviceFolder();

    // Resolves the device path of an existing folder and opens it. False (and SetLastError)
    // as ResolveDevicePath refuses the path, ERROR_PATH_NOT_FOUND where no folder is there.
    bool Open(LPCWSTR devicePath);
    bool IsOpen() const { return m_fd >= 0; }

    // CreateFileW, MoveFileExW (within the folder) and DeleteFileW of names in the folder.
    HANDLE CreateFile(std::u16string_view name, DWORD access, DWORD shareMode, DWORD creationDisposition);
    BOOL MoveFile(std::u16string_view existingName, std::u16string_view newName, bool replaceExisting);
    BOOL DeleteFile(std::u16string_view name);

    // True when no entry of the folder has the name, in any case, and a file may take it.
    bool IsFree(std::u16string_view name);
    // The same for each of the names, the folder asked once for all of them.
    bool IsFree(std::initializer_list<std::u16string_view> names);
    // A run of IsFree calls for copies into the folder (a batch's adds): the first asks the
    // folder whether it changed since it was listed, the later ones take the listing, with this
    // process's own changes noted in it, without asking it again; a naming run begun asks the
    // folder anew. The answer only chooses how a copy is written: a name another program took
    // meanwhile is still found by the naming, which asks the folder.
    void BeginCopyRun() { m_copyRun = CopyRun::kBegun; }
    // A file written in the folder without a name, so that no one sees it until it is whole
    // (closed before NameFile, it is gone). INVALID_HANDLE_VALUE with ERROR_NOT_SUPPORTED where
    // the file system cannot make one or this process could not name it later.
    HANDLE CreateUnnamedFile(DWORD access, DWORD shareMode);
    // Gives such a file the name in this folder; it never takes another entry's place:
    // ERROR_ALREADY_EXISTS where the folder has the name in any case (ERROR_CANT_RESOLVE_FILENAME
    // for a link), and the errors of CreateFile for a refused name.
    BOOL NameFile(HANDLE file, std::u16string_view name);
    // A run of NameFile, MoveFile and DeleteFile calls, one after another (a batch's commit):
    // the folder is asked at the first whether it changed since it was listed, and the later
    // calls take the listing, with their own changes noted in it, without asking it again.
    // What another program changes in the folder during the run is seen by the first look-up
    // after it, which reads the folder again.
    void BeginNamingRun() {
        m_naming = Naming::kBegun;
        if (m_copyRun == CopyRun::kChecked) m_copyRun = CopyRun::kBegun;
    }
    void EndNamingRun() { m_naming = Naming::kNone; }

private:
    struct Entry {
        std::filesystem::path path;  // the machine path, in the stored case where it exists
        std::filesystem::file_type type = std::filesystem::file_type::not_found;
        FileIdentity identity;  // where it exists
    };
    // The stored name of the folder's entry of that name (empty where there is none); false
    // (and the last error) for a refused name. The name's listing key is made in `key` where given.
    bool Look(std::u16string_view name, std::string* stored, bool trustListing = false,
              ListingKey* key = nullptr) const;
    // False (and the last error) for a refused name, or one that is a link.
    bool Find(std::u16string_view name, Entry* entry, bool trustListing = false) const;
    // Whether a call of the run may take the listing as it stands: one before it asked the folder.
    bool TrustsListing() const { return m_naming == Naming::kChecked; }
    // A call of the run found its name: the folder has been asked.
    void NoteRunLooked() {
        if (m_naming == Naming::kBegun) m_naming = Naming::kChecked;
    }

    int m_fd = -1;
    struct stat m_status {};  // the folder's, as it was opened
    std::filesystem::path m_path;
    std::size_t m_devicePathLength = 0;
    ListingKey m_nameKey;  // NameFile's name as its look-up keyed it, for the listing's change; kept for its buffer
    bool m_isRoot = false;
    enum class Naming { kNone, kBegun, kChecked } m_naming = Naming::kNone;
    enum class CopyRun { kNone, kBegun, kChecked } m_copyRun = CopyRun::kNone;
};

namespace testing {
// Makes CreateUnnamedFile answer as a file system that makes no unnamed files (or no longer).
void RefuseUnnamedFiles(bool refuse);
}  // namespace testing

}  // namespace host::sys
