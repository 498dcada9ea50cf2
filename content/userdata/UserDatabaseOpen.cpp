// The checked open of a user database, and the repair of one that fails its checks.
#include "content/userdata/UserDatabaseOpen.h"

#include "PAL/data/DatabasePath.h"
#include "PAL/data/DatabaseSearch.h"
#include "content/userdata/UserDataDamage.h"
#include "content/userdata/UserDatabaseBackup.h"
#include "host/sys/WinBaseFiles.h"

namespace {

// The database's path: the file its type and creator find, else the file of its name (whose
// header may have lost them). False when neither is there.
bool FindUserDatabase(const CUserDatabaseFormat& format, char* path)
{
    DmSearchState state = nullptr;
    std::uint16_t card = 0;
    const Err found =
        DmGetNextDatabaseByTypeCreator(true, &state, format.Type(), format.Creator(), false, &card, path);
    DmFreeSearchState(&state, nullptr);
    if (found == errNone)
        return true;
    const std::u16string named = NewDatabasePath(format.Name());
    return !named.empty() && GetFileAttributesW(named.c_str()) != INVALID_FILE_ATTRIBUTES &&
           NarrowPath(named, path);
}

bool HeaderNamesIt(const char* path, const CUserDatabaseFormat& format, u16* version)
{
    u32 type = 0, creator = 0;
    return DmDatabaseInfo(0, path, nullptr, nullptr, version, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          &type, &creator) == errNone &&
           type == format.Type() && creator == format.Creator();
}

bool ReplaceRecords(DmOpenRef database, const std::vector<RecordBytes>& records)
{
    while (DmNumRecords(database)) {
        if (DmRemoveRecord(database, 0) != errNone)
            return false;
    }
    for (const RecordBytes& bytes : records) {
        u16 at = DmNumRecords(database);
        MemHandle h = DmNewRecord(database, &at, static_cast<u32>(bytes.size()));
        if (!h || (!bytes.empty() && DmWrite(h, nullptr, 0, bytes.data(), static_cast<u32>(bytes.size())) != errNone))
            return false;
    }
    return true;
}

// Writes back what the format salvages of the file at path, the copy of it already kept; a
// header that no longer names the database gets its identity again. The records of another
// version are only found again, not checked: that version's rules are the caller's. False when
// the file could not be written.
bool RepairInPlace(const char* path, const CUserDatabaseFormat& format, bool headerNamesIt, bool ofThisVersion)
{
    DmOpenRef repair = DmOpenDatabaseForRepair(0, path);
    if (!repair) {
        // Nothing of it can be read: a new database takes its place.
        return DmDeleteDatabase(0, path) == errNone &&
               DmCreateDatabase(0, format.Name(), format.Creator(), format.Type(), false) == errNone;
    }
    const bool replaced = !ofThisVersion || ReplaceRecords(repair, format.Salvage(repair));
    if (DmCloseDatabase(repair) != errNone || !replaced)
        return false;
    if (headerNamesIt)
        return true;
    const u16 version = format.Version(), attributes = format.Attributes();
    const u32 type = format.Type(), creator = format.Creator();
    return DmSetDatabaseInfo(0, path, format.Name(), &attributes, &version, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &type, &creator) == errNone;
}

}  // namespace

DmOpenRef OpenOrCreateUserDatabase(const CUserDatabaseFormat& format)
{
    // The one copy left of a database whose write-back a crash cut short may be its ".new".
    DmSettleLeftoverDatabase(format.Name());
    char path[260] = {};
    if (!FindUserDatabase(format, path)) {
        if (DmCreateDatabase(0, format.Name(), format.Creator(), format.Type(), false) != errNone)
            return nullptr;
        return DmOpenDatabaseByTypeCreator(format.Type(), format.Creator(), dmModeReadWrite);
    }
    u16 version = 0;
    const bool headerNamesIt = HeaderNamesIt(path, format, &version);
    const bool ofThisVersion = !headerNamesIt || version == format.Version();
    DmOpenRef database = DmOpenDatabase(0, path, dmModeReadWrite);
    if (database && headerNamesIt && DmHasExactRecordTable(database) && (!ofThisVersion || format.IsSound(database)))
        return database;
    // Opened as it stands and not changed: closing writes nothing.
    if (database)
        DmCloseDatabase(database);
    char copyPath[260] = {};
    if (!KeepBackupCopyOfPath(path, copyPath)) {
        ReportUserDataDamage(format.What(), "");
        return nullptr;
    }
    ReportUserDataDamage(format.What(), copyPath);
    if (!RepairInPlace(path, format, headerNamesIt, ofThisVersion))
        return nullptr;
    // A file of another name that could not be read was replaced by one of the database's name.
    if (DmOpenRef repaired = DmOpenDatabase(0, path, dmModeReadWrite))
        return repaired;
    return DmOpenDatabaseByTypeCreator(format.Type(), format.Creator(), dmModeReadWrite);
}

RecordBytes CopyRecord(DmOpenRef database, u16 index)
{
    MemHandle h = DmGetRecord(database, index);
    const auto* bytes = static_cast<const u8*>(h ? MemHandleLock(h) : nullptr);
    return bytes ? RecordBytes(bytes, bytes + MemHandleSize(h)) : RecordBytes();
}
