// The device folder: the handheld's file system as a folder of this machine. Device paths
// are CE absolute paths ("\My Documents\Orvane\x.pdb") resolved under the root, every
// component matched without regard to case; a path that would leave the root is refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/win/WinTypes.h"

namespace host::sys {

// The root: set by the program's option or tests; otherwise the environment variable
// BIBLE_DEVICE_ROOT, otherwise $XDG_DATA_HOME/bible-device (~/.local/share/bible-device).
void SetDeviceRoot(const std::filesystem::path& root);
const std::filesystem::path& DeviceRoot();

// Top-level folders that stand for storage cards, listed one name a line in
// "<root>/.storage-cards". AddStorageCard appends a name there (and creates the folder).
bool AddStorageCard(const std::u16string& folderName);
bool IsStorageCardFolder(const std::u16string& topLevelName);

struct ResolvedPath {
    // The machine path; existing entries keep their stored case, new ones the given case.
    std::filesystem::path path;
    // True when the path names the device's root folder itself ("\").
    bool isRoot = false;
    // True when the path is a top-level folder listed as a storage card.
    bool isStorageCard = false;
    // The type of the entry the path names, not_found when some component does not exist.
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
};

// Resolves a device path. False (and SetLastError) when the path is null, empty, longer than
// MAX_PATH, not absolute, or holds "." / ".." components or characters a name cannot hold
// (ERROR_INVALID_NAME or ERROR_ACCESS_DENIED for a component that tries to climb out), or
// leads through a link (ERROR_CANT_RESOLVE_FILENAME).
bool ResolveDevicePath(LPCWSTR devicePath, ResolvedPath* out);

// The file calls tell of each entry they make or remove (by its machine path), so that the
// case-blind look-up keeps its listing of the folder without reading it again. A call made
// through the folder's open descriptor gives it (`folderFd`), and the folder's new state is
// asked of the descriptor rather than of its path.
// Without `restamp` the listing keeps the stamp it had: the folder's next checked look-up
// reads it again, so that nothing another program did meanwhile is taken as this call's doing.
void NoteDeviceEntryAdded(const std::filesystem::path& path, int folderFd = -1);
void NoteDeviceEntryRemoved(const std::filesystem::path& path, int folderFd = -1, bool restamp = true);
void NoteDeviceEntryMoved(const std::filesystem::path& from, const std::filesystem::path& to, int folderFd = -1,
                          bool restamp = true);
// A name's key in the case-blind listings, with its hash: made by the look-up of a name and
// handed to the change of that name which follows, so that the name is folded and hashed once.
struct ListingKey {
    std::string text;
    std::size_t hash = 0;
};
// NoteDeviceEntryAdded of the entry `name` of a folder held open; `key`, where given, is the
// one FindEntryOfOpenFolder made for the name.
void NoteDeviceEntryAddedIn(const std::filesystem::path& folder, std::string_view name, int folderFd,
                            bool restamp = true, const ListingKey* key = nullptr);

// For the calls on one folder held open by its descriptor (HeldDeviceFolder):
// - False (and SetLastError) for a name no device path could hold as its last component, or
//   one of the host's own files where the folder is the root.
bool CheckEntryName(std::u16string_view name, bool inRoot);
// - The stored name of the folder's entry named `name` without regard to case, as a path's
//   look-up finds it; empty when there is none. False (ERROR_PATH_NOT_FOUND) when the folder
//   cannot be read. The folder's stamp is asked first, unless `trustListing`: the caller has
//   had it asked since the folder's last change other than its own noted ones (two names
//   looked up together, the names of one run given after its first). The name's key is made
//   in `key` where one is given, for a change of the same name to take.
bool FindEntryOfOpenFolder(int folderFd, const std::filesystem::path& folder, std::u16string_view name,
                           std::string* stored, bool trustListing = false, ListingKey* key = nullptr);
// - The folder at a resolved machine path opened for those calls; -1 (errno set, ELOOP for a
//   link) where a component below the root is a link, or where it is no folder.
int OpenDeviceFolderWithoutLinks(const std::filesystem::path& folder);

// The open of a device file in one call, for an open that creates nothing (`flags` are
// open(2)'s): the descriptor when every component is stored in the case given and none is
// a link, else -1 (a missing or otherwise cased entry, a link, a name ResolveDevicePath
// refuses), and the caller resolves the path in full for its answer.
int OpenExactDevicePath(LPCWSTR devicePath, int flags);

namespace testing {
// How many times a folder has been listed for a case-blind look-up since the program began.
std::size_t FolderListingsRead();
}  // namespace testing

// Text conversions between host strings and the machine's UTF-8 names.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// FromUtf8 of the text appended to `out`; a plain ASCII one, as names nearly always are, with
// no string made on the way, so that a caller converting many keeps one buffer.
void AppendFromUtf8(std::u16string& out, std::string_view text);

}  // namespace host::sys
