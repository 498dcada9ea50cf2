// Backup copies of user database files under a name no database search finds (not ".pdb").
#include "content/userdata/UserDatabaseBackup.h"

#include <string>

#include "PAL/data/DatabasePath.h"
#include "host/sys/WinBaseFiles.h"

namespace {

std::u16string CopyName(const std::u16string& source, unsigned n)
{
    if (n == 0)
        return source + u".bak";
    const std::string number = std::to_string(n);
    return source + u"." + std::u16string(number.begin(), number.end()) + u".bak";
}

}  // namespace

bool KeepBackupCopyOfPath(const char* path, char* copyPath)
{
    std::u16string source = WidePath(path);
    if (source.empty())
        return false;
    // Names taken by earlier copies are passed over; the bound only stops a folder that
    // refuses every name from holding the start for ever.
    for (unsigned n = 0; n < 100000; ++n) {
        std::u16string target = CopyName(source, n);
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        if (CopyFileW(source.c_str(), target.c_str(), TRUE))
            return NarrowPath(target, copyPath);
        // Taken between the look and the copy: the next name. Any other failure is final.
        if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
    }
    return false;
}

bool KeepBackupCopy(DmOpenRef database, char* copyPath)
{
    char path[260] = {};
    return DmOpenDatabaseInfo(database, path, nullptr, nullptr, nullptr, nullptr) == errNone &&
           KeepBackupCopyOfPath(path, copyPath);
}
