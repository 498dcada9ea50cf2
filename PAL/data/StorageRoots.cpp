// Finding main memory's documents folder and the storage cards in the device's root folder.
#include "PAL/data/StorageRoots.h"

#include <string>

namespace {

const WCHAR* const kMainMemoryRoot = u"\\My Documents";
const WCHAR* const kSearchFolder = u"\\Orvane";

// False only when the array cannot grow; a path too long for the field is skipped and counts as
// success.
bool AppendRoot(GrowArray<StorageRoot>& roots, const std::u16string& folder, DWORD attributes)
{
    std::u16string path = folder + kSearchFolder;
    if (path.size() >= MAX_PATH)
        return true;  // no search folder can be reached under it
    // The copy below writes no NUL; the zeroed field supplies it, and the length check above
    // leaves room for it.
    StorageRoot root = {};
    path.copy(root.path, path.size());
    root.isStorageCard = (attributes & FILE_ATTRIBUTE_TEMPORARY) ? 1 : 0;
    return roots.Append(root);
}

}  // namespace

bool CollectStorageRoots(GrowArray<StorageRoot>& roots)
{
    DWORD attributes = GetFileAttributesW(kMainMemoryRoot);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !AppendRoot(roots, kMainMemoryRoot, attributes))
        return false;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(u"\\*", &found);
    // A root folder that cannot be listed is no failure: main memory, if appended above, still
    // counts.
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        DWORD kind = found.dwFileAttributes;
        // Both bits are needed, since a plain file may carry the temporary attribute too.
        if ((kind & FILE_ATTRIBUTE_DIRECTORY) && (kind & FILE_ATTRIBUTE_TEMPORARY))
            ok = AppendRoot(roots, u"\\" + std::u16string(FoundFileName(found)), kind);
    } while (ok && FindNextFileW(find, &found));
    // Reached after a failed append as well, so the find handle is closed on either outcome.
    FindClose(find);
    return ok;
}
