// Opening, closing, creating and deleting database files: the mapping of a database and
// its record descriptors, and the write-back of a changed one at close.
#include <cstring>
#include <new>

#include "PAL/data/DatabasePath.h"
#include "PAL/data/DatabaseSearch.h"
#include "PAL/data/DatabaseWriteBack.h"
#include "PAL/data/Folders.h"
#include "PAL/system/MemBlock.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "host/sys/Random.h"
#include "host/sys/WinBaseTime.h"

namespace {

// Opens database files as read-only mappings and turns changes into new files. An open runs
// through OpenByPath, which maps the file, decodes the header and lets one of two readers build
// descriptors whose data points into the view. A changed database is first written beside the old
// file, and the new file takes its place only after the view is released, at close as at sync.
// This variable keeps the result of the latest open, so a caller that got null must ask
// DmGetLastErr before opening another database.
Err g_lastOpenError = errNone;

void ReleaseRecords(OpenDatabase* db)
{
    // The records are freed while the descriptor block still exists, because FreeRecordDescriptor
    // compares each pointer with the block's bounds to decide whether to delete it.
    for (RecordDescriptor* record : db->records)
        FreeRecordDescriptor(record);
    db->records.Resize(0);
    delete[] db->fileRecords;
    db->fileRecords = nullptr;
    db->fileRecordCount = 0;
}

void ReleaseDatabase(OpenDatabase* db)
{
    // Freeing a descriptor reads fields of the database it belongs to, so the records go before
    // db. The view and mapping may be null after a failed open or a sync.
    ReleaseRecords(db);
    if (db->view)
        UnmapViewOfFile(db->view);
    if (db->mapping)
        CloseHandle(db->mapping);
    delete db;
}

// Maps the whole file read-only; the file handle is closed, the mapping keeps the file.
Err MapDatabaseFile(const std::u16string& path, OpenDatabase* db)
{
    HANDLE file = CreateFileForMappingW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return dmErrorClass;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(file, &sizeHigh);
    // An empty or truncated file cannot hold a header and record list (nor be mapped).
    if (size == INVALID_FILE_SIZE || sizeHigh != 0 || size < kRecordEntriesOffset) {
        CloseHandle(file);
        return size == INVALID_FILE_SIZE ? dmErrorClass : dmErrCorruptDatabase;
    }
    db->mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    // Closed before the mapping is tested, so that the failure path releases the file too. A
    // mapping already stored in db is left to the caller's ReleaseDatabase.
    CloseHandle(file);
    if (!db->mapping)
        return dmErrorClass;
    db->view = static_cast<const std::uint8_t*>(MapViewOfFile(db->mapping, FILE_MAP_READ, 0, 0, 0));
    if (!db->view)
        return dmErrorClass;
    db->fileSize = size;
    return errNone;
}

// One block for all the descriptors: a module has hundreds of records and is opened often.
Err MakeFileRecords(OpenDatabase* db, std::uint32_t count)
{
    if (count == 0)
        return errNone;
    db->fileRecords = new (std::nothrow) RecordDescriptor[count];
    if (!db->fileRecords || !db->records.Resize(count))
        return dmErrorClass;
    db->fileRecordCount = count;
    return errNone;
}

void AddFileRecord(OpenDatabase* db, std::uint32_t offset, std::uint32_t attributesAndUniqueID, std::uint32_t size)
{
    // Opening copies no record data: the pointer leads into the read-only view. The const_cast
    // only fits it to a field that also holds heap copies, and DmWrite swaps in such a copy before
    // it changes a byte.
    RecordDescriptor* record = &db->fileRecords[db->records.Count()];
    *record = RecordDescriptor{offset, attributesAndUniqueID, const_cast<std::uint8_t*>(db->view + offset), size, db};
    db->records.Append(record);
}

Err ReadRecordList(OpenDatabase* db)
{
    RecordTable table;
    if (Err err = table.Check(db->view, db->fileSize))
        return err;
    db->tableExact = table.IsExact() ? 1 : 0;
    if (Err err = MakeFileRecords(db, table.Count()))
        return err;
    for (std::uint16_t i = 0; i < table.Count(); ++i) {
        RecordEntry entry = table.Entry(i);
        AddFileRecord(db, entry.offset, entry.attributesAndUniqueID, table.RecordSize(i));
    }
    return errNone;
}

Err ReadSalvagedRecordList(OpenDatabase* db)
{
    const std::vector<SalvagedRecord> salvaged = SalvageRecordTable(db->view, db->fileSize);
    if (Err err = MakeFileRecords(db, static_cast<std::uint32_t>(salvaged.size())))
        return err;
    for (const SalvagedRecord& record : salvaged)
        AddFileRecord(db, record.offset, record.attributesAndUniqueID, record.size);
    // Marked as changed so that closing writes the rebuilt table to the file even if no record is
    // touched in between.
    db->changed = 1;
    return errNone;
}

Err OpenByPath(const char* dbID, std::uint16_t cardNo, std::uint16_t mode, OpenDatabase** out,
               Err (*readRecords)(OpenDatabase*) = ReadRecordList)
{
    std::u16string path = WidePath(dbID);
    if (path.empty())
        return dmErrorClass;
    const bool onlyRead = mode == dmModeReadOnly;
    // A read-only open leaves a pending write-back alone unless the database file itself is
    // missing, the case the retry below handles.
    if (!onlyRead)
        SettleLeftoverWriteBack(path);
    auto* db = new (std::nothrow) OpenDatabase;
    if (!db)
        return dmErrorClass;
    Err err = MapDatabaseFile(path, db);
    // A missing file may yet be a write-back that a crash left before its rename.
    if (err && onlyRead && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        SettleLeftoverWriteBack(path);
        err = MapDatabaseFile(path, db);
    }
    if (!err) {
        db->header = DecodeDatabaseHeader(db->view);
        err = readRecords(db);
    }
    if (err) {
        // This also undoes a half-finished mapping or record list. *out stays untouched, so the
        // public open functions return the null they started with.
        ReleaseDatabase(db);
        return err;
    }
    db->cardNo = cardNo;
    std::strcpy(db->path, dbID);
    *out = db;
    return errNone;
}

DatabaseHeader NewDatabaseHeader(const char* name, std::uint32_t creator, std::uint32_t type)
{
    DatabaseHeader header = {};
    SetDatabaseName(header, name);
    std::uint32_t now = DatabaseDateNow();
    header.creationDate = header.modificationDate = header.lastBackupDate = now;
    header.type = type;
    header.creator = creator;
    host::sys::SRand(static_cast<std::uint32_t>(host::sys::SecondsSince1970()));
    std::uint32_t r1 = static_cast<std::uint32_t>(host::sys::Rand());
    std::uint32_t r2 = static_cast<std::uint32_t>(host::sys::Rand());
    // Each call supplies 16 bits: r1 = 0x1234 and r2 = 0xABCD give 0xABCD1234. DmNewRecord counts
    // up from this seed to number new records.
    header.uniqueIDSeed = (r2 & 0xFFFF) << 16 | (r1 & 0xFFFF);
    return header;
}

}  // namespace

DmOpenRef DmOpenDatabase(std::uint16_t cardNo, const char* dbID, std::uint16_t mode)
{
    OpenDatabase* db = nullptr;
    g_lastOpenError = OpenByPath(dbID, cardNo, mode, &db);
    return db;
}

Err DmGetLastErr() { return g_lastOpenError; }

bool DmHasExactRecordTable(DmOpenRef dbP) { return dbP && dbP->tableExact; }

// Opens a database whose table the ordinary open may reject with dmErrCorruptDatabase. The records
// come from SalvageRecordTable instead of RecordTable::Check, and the mode is read-write, so a
// leftover write-back is settled first.
DmOpenRef DmOpenDatabaseForRepair(std::uint16_t cardNo, const char* dbID)
{
    OpenDatabase* db = nullptr;
    g_lastOpenError = OpenByPath(dbID, cardNo, dmModeReadWrite, &db, ReadSalvagedRecordList);
    return db;
}

DmOpenRef DmOpenDatabaseByTypeCreator(std::uint32_t type, std::uint32_t creator, std::uint16_t mode)
{
    DmSearchState state = nullptr;
    std::uint16_t cardNo = 0;
    char path[MAX_PATH];
    Err err = DmGetNextDatabaseByTypeCreator(true, &state, type, creator, false, &cardNo, path);
    // The state is freed before the result is looked at, so both the found and the failed case
    // release it.
    DmFreeSearchState(&state, nullptr);
    if (err) {
        g_lastOpenError = err;
        return nullptr;
    }
    return DmOpenDatabase(cardNo, path, mode);
}

// Consumes db: the reference is dead after the call even when an error comes back. An unchanged
// database is released without touching the file.
Err CloseOpenDatabase(OpenDatabase* db, bool stampModificationDate)
{
    if (!db)
        return dmErrorClass;
    if (!db->changed) {
        ReleaseDatabase(db);
        return errNone;
    }
    if (stampModificationDate)
        db->header.modificationDate = DatabaseDateNow();
    std::u16string path = WidePath(db->path);
    // Written while the view is still mapped, since unchanged records are read from it. The path
    // was taken beforehand because db no longer exists when the file is put in place.
    Err result = WriteNewDatabaseFile(path, db->header, db->records);
    // The old file is in use while mapped: it is released before the new one replaces it.
    ReleaseDatabase(db);
    return result ? result : PutNewDatabaseFileInPlace(path);
}

Err DmCloseDatabase(DmOpenRef dbP) { return CloseOpenDatabase(dbP, true); }

Err DmSyncDatabase(DmOpenRef dbP)
{
    if (!dbP)
        return dmErrorClass;
    if (!dbP->changed)
        return errNone;
    dbP->header.modificationDate = DatabaseDateNow();
    std::u16string path = WidePath(dbP->path);
    if (Err err = WriteNewDatabaseFile(path, dbP->header, dbP->records))
        return err;
    // The old file can only be replaced once nothing maps it: what still lies in the mapping
    // moves to the heap first.
    for (RecordDescriptor* record : dbP->records) {
        // Offset 0 marks data that is on the heap already and does not depend on the view.
        if (record->fileOffset == 0)
            continue;
        auto* copy = static_cast<std::uint8_t*>(MemBlockNew(record->size));
        if (!copy) {
            // The new file is dropped and the database stays open on its old mapping. Records
            // copied so far keep their heap data, the others still point into the view, and
            // changed remains set for a later attempt.
            DeleteFileW(WriteBackPath(path).c_str());
            return dmErrorClass;
        }
        std::memcpy(copy, record->data, record->size);
        record->data = copy;
        record->fileOffset = 0;
    }
    if (dbP->view)
        UnmapViewOfFile(dbP->view);
    if (dbP->mapping)
        CloseHandle(dbP->mapping);
    dbP->view = nullptr;
    dbP->mapping = HANDLE();
    // If this fails, the database is still usable, as its records are all on the heap by now, and
    // changed stays set so that the next sync or close writes again.
    if (Err err = PutNewDatabaseFileInPlace(path))
        return err;
    dbP->changed = 0;
    return errNone;
}

Err DmCreateDatabase(std::uint16_t /*cardNo*/, const char* name, std::uint32_t creator, std::uint32_t type,
                     bool /*resDB*/)
{
    std::u16string path = NewDatabasePath(name);
    if (path.empty())
        return dmErrorClass;
    CreateDirectoryPath(g_databaseFolder);
    GrowArray<RecordDescriptor*> noRecords;
    Err result = WriteNewDatabaseFile(path, NewDatabaseHeader(name, creator, type), noRecords);
    return result ? result : PutNewDatabaseFileInPlace(path);
}

// Takes a database name, not a path, and so reaches only files in g_databaseFolder.
void DmSettleLeftoverDatabase(const char* name)
{
    std::u16string path = NewDatabasePath(name);
    if (!path.empty())
        SettleLeftoverWriteBack(path);
}

Err DmDeleteDatabase(std::uint16_t /*cardNo*/, const char* dbID)
{
    std::u16string path = WidePath(dbID);
    if (path.empty())
        return dmErrorClass;
    // A leftover of an interrupted write-back would otherwise bring the database back.
    DeleteFileW(WriteBackPath(path).c_str());
    return DeleteFileW(path.c_str()) ? errNone : dmErrorClass;
}
