// Backup copies of user database files under a name no database search finds (not ".pdb").
#include "content/userdata/UserDatabaseBackup.h"

#include <string>

#include "PAL/data/DatabasePath.h"
#include "PAL/data/DatabaseSearch.h"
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

bool KeepBackupCopyOfPath(const char* path)
{
    std::u16string source = WidePath(path);
    return !source.empty() && CopyBeside(source);
}

}  // namespace

bool KeepBackupCopy(DmOpenRef database)
{
    char path[260] = {};
    return DmOpenDatabaseInfo(database, path, nullptr, nullptr, nullptr, nullptr) == errNone &&
           KeepBackupCopyOfPath(path);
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
    // The one copy left of a database whose write-back a crash cut short may be its ".new".
    DmSettleLeftoverDatabase(name);
    DmSearchState state = nullptr;
    std::uint16_t card = 0;
    char path[260] = {};
    const Err found = DmGetNextDatabaseByTypeCreator(true, &state, type, creator, false, &card, path);
    DmFreeSearchState(&state, nullptr);
    if (found == errNone) {
        if (DmOpenRef database = DmOpenDatabase(card, path, dmModeReadWrite))
            return database;
        // A file with this type and creator that does not open, whether unreadable or corrupt,
        // is copied and taken away: the search would find it again before the new database.
        if (!KeepBackupCopyOfPath(path) || DmDeleteDatabase(card, path) != errNone)
            return nullptr;
    }
    // Creating replaces a file of that name (a damaged one, say): keep a copy of it first.
    if (!KeepBackupCopyOfFile(name) || DmCreateDatabase(0, name, creator, type, false) != errNone)
        return nullptr;
    return DmOpenDatabaseByTypeCreator(type, creator, dmModeReadWrite);
}
