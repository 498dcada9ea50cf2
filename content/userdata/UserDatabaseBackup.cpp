// Backup copies of user database files under a name no database search finds (not ".pdb").
#include "content/userdata/UserDatabaseBackup.h"

#include <string>

#include "PAL/data/DatabasePath.h"
#include "host/sys/WinBaseFiles.h"

namespace {

bool CopyBeside(const std::u16string& source)
{
    for (int n = 0; n < 10; ++n) {
        std::u16string target = source + (n ? u"." + std::u16string(1, char16_t(u'0' + n)) : u"") + u".bak";
        if (CopyFileW(source.c_str(), target.c_str(), TRUE))
            return true;
    }
    return false;
}

}  // namespace

bool KeepBackupCopy(DmOpenRef database)
{
    char path[260] = {};
    if (DmOpenDatabaseInfo(database, path, nullptr, nullptr, nullptr, nullptr) != errNone)
        return false;
    std::u16string source = WidePath(path);
    return !source.empty() && CopyBeside(source);
}

bool KeepBackupCopyOfFile(const char* name)
{
    std::u16string source = NewDatabasePath(name);
    if (source.empty())
        return false;
    if (GetFileAttributesW(source.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    return CopyBeside(source);
}

DmOpenRef OpenOrCreateUserDatabase(std::uint32_t creator, std::uint32_t type, const char* name)
{
    constexpr std::uint16_t kReadWrite = 3;  // the mode is not used by the data manager
    DmOpenRef database = DmOpenDatabaseByTypeCreator(type, creator, kReadWrite);
    if (database)
        return database;
    // Creating replaces a file of that name (a damaged one, say): keep a copy of it first.
    if (!KeepBackupCopyOfFile(name) || DmCreateDatabase(0, name, creator, type, false) != errNone)
        return nullptr;
    return DmOpenDatabaseByTypeCreator(type, creator, kReadWrite);
}
