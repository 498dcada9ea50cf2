// The data manager: Palm-style databases, each one Palm database file on the device's
// storage, mapped read-only while open, records copied to the heap on their first change and
// the whole file written back when a changed database is closed.
#pragma once

#include <cstdint>

#include "PAL/data/DmErrors.h"

struct OpenDatabase;
struct RecordDescriptor;

using DmOpenRef = OpenDatabase*;
using MemHandle = RecordDescriptor*;

// Open modes. A database opened read-only is taken as its file stands: a write-back left
// beside it by a crash is settled only when the file itself is missing, which spares every
// open of a content module the look for one. Any other mode settles a leftover first.
constexpr std::uint16_t dmModeReadOnly = 0x0001;
constexpr std::uint16_t dmModeReadWrite = 0x0003;

// dbID is the narrow device path of a database file ("\My Documents\Orvane\x.pdb").
DmOpenRef DmOpenDatabase(std::uint16_t cardNo, const char* dbID, std::uint16_t mode);
DmOpenRef DmOpenDatabaseByTypeCreator(std::uint32_t type, std::uint32_t creator, std::uint16_t mode);
// Whether the open database's file has its record table exactly as a write-back makes it;
// a table that passed the open's checks may still hide records (a lowered count, say).
bool DmHasExactRecordTable(DmOpenRef dbP);
// Opens a damaged database file for repair: the records its table still locates (see
// SalvageRecordTable), marked changed, so that closing writes the repaired file back the
// usual way. Null when the file cannot be read or is shorter than header and record list.
DmOpenRef DmOpenDatabaseForRepair(std::uint16_t cardNo, const char* dbID);
// Why the last open gave null: dmErrorClass (no file, no memory), dmErrCorruptDatabase, or
// dmErrCantFind (no database of that type and creator); errNone after a successful open.
Err DmGetLastErr();

// A new empty database "<name>.pdb" in the database folder, replacing one of that name. The
// header's name field gets the name's first 31 bytes and a NUL; the file name keeps it whole.
// dmErrorClass when it cannot be written or the name holds a path separator.
Err DmCreateDatabase(std::uint16_t cardNo, const char* name, std::uint32_t creator, std::uint32_t type, bool resDB);
// Settles what a crashed write-back left of the database "<name>.pdb" in the database folder,
// as an open does: a ".new" without its file is put in place. A search by type and creator
// sees only whole files, and a create would replace the leftover, so callers that open by
// type and creator ask this first.
void DmSettleLeftoverDatabase(const char* name);
// Writes a changed database back and releases it; dmErrorClass for a null reference or
// when the write-back failed (the file then stays as it was before the open).
Err DmCloseDatabase(DmOpenRef dbP);
// Writes a changed database back and keeps it open, so that a crash later loses nothing of
// what came before. Every record then lives on the heap: record pointers taken before the
// call are stale. dmErrorClass when the write-back failed; the file then stays as it was and
// the database still holds every change.
Err DmSyncDatabase(DmOpenRef dbP);
Err DmDeleteDatabase(std::uint16_t cardNo, const char* dbID);

std::uint16_t DmNumRecords(DmOpenRef dbP);
// Null when index is not below the record count.
MemHandle DmGetRecord(DmOpenRef dbP, std::uint16_t index);
Err DmReleaseRecord(DmOpenRef dbP, std::uint16_t index, bool dirty);
// A zero-filled record inserted at *atP (set to the count when beyond it); null without
// memory or when the record would not fit the file format (more than 65535 bytes or records).
MemHandle DmNewRecord(DmOpenRef dbP, std::uint16_t* atP, std::uint32_t size);
// Copies bytes into the record at offset and stores its (possibly new) data pointer in *recordP.
Err DmWrite(MemHandle recordH, void** recordP, std::uint32_t offset, const void* source, std::uint32_t bytes);
Err DmWriteCheck(MemHandle recordH, std::uint32_t offset, std::uint32_t bytes);
// Pointers to the record's data taken before are invalid afterwards.
MemHandle DmResizeRecord(DmOpenRef dbP, std::uint16_t index, std::uint32_t newSize);
Err DmRemoveRecord(DmOpenRef dbP, std::uint16_t index);
Err DmDeleteRecord(DmOpenRef dbP, std::uint16_t index);
// Moves the record at from to before the record at to.
Err DmMoveRecord(DmOpenRef dbP, std::uint16_t from, std::uint16_t to);

// Reads the header of a database file without opening it; every out-pointer may be null.
// name receives at most 31 characters and a NUL.
Err DmDatabaseInfo(std::uint16_t cardNo, const char* dbID, char* name, std::uint16_t* attributes,
                   std::uint16_t* version, std::uint32_t* crDate, std::uint32_t* modDate, std::uint32_t* bckUpDate,
                   std::uint32_t* modNum, std::uint32_t* appInfoID, std::uint32_t* sortInfoID, std::uint32_t* type,
                   std::uint32_t* creator);
// Sets the given header fields and writes the database back (a given modification date is kept);
// a name is cut to 31 bytes, as at creation.
Err DmSetDatabaseInfo(std::uint16_t cardNo, const char* dbID, const char* name, const std::uint16_t* attributes,
                      const std::uint16_t* version, const std::uint32_t* crDate, const std::uint32_t* modDate,
                      const std::uint32_t* bckUpDate, const std::uint32_t* modNum, const std::uint32_t* appInfoID,
                      const std::uint32_t* sortInfoID, const std::uint32_t* type, const std::uint32_t* creator);
// The same header fields of an open database as it holds them, without reading its file.
Err DmOpenDatabaseHeader(DmOpenRef dbP, char* name, std::uint16_t* attributes, std::uint16_t* version,
                         std::uint32_t* crDate, std::uint32_t* modDate, std::uint32_t* bckUpDate);
// dbID receives the database's path (at most 260 bytes with the NUL).
Err DmOpenDatabaseInfo(DmOpenRef dbP, char* dbID, std::uint16_t* openCount, std::uint16_t* mode,
                       std::uint16_t* cardNo, bool* resDB);

// The record's data: in the read-only mapped file until the record was changed.
void* MemHandleLock(MemHandle h);
Err MemHandleUnlock(MemHandle h);
std::uint32_t MemHandleSize(MemHandle h);
