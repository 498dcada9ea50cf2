// Record access and changes of an open database: handles, heap copies on first change,
// insertion, resizing, removal and reordering, each marking the database changed.
#include <cstring>
#include <new>

#include "PAL/data/OpenDatabase.h"
#include "PAL/system/MemBlock.h"

namespace {

// Gives access to the records of an open database, where a handle is the pointer to a record's
// descriptor. A descriptor's data lies either in the read-only view or on the heap, and fileOffset
// tells which: real offsets lie behind the header and table, so 0 is free to mean a heap copy.
// Writing and resizing move a record to the heap and set fileOffset to 0 with the new pointer; the
// two must change together, or the wrong memory would be freed.
bool IsHeapCopy(const RecordDescriptor* record) { return record->fileOffset == 0; }

}  // namespace

void FreeRecordDescriptor(RecordDescriptor* record)
{
    if (IsHeapCopy(record))
        MemBlockFree(record->data);
    const OpenDatabase* owner = record->owner;
    // Descriptors made at open lie in one array that ReleaseRecords deletes as a whole; only those
    // from DmNewRecord are deleted singly.
    const bool inOpenBlock =
        owner->fileRecords && record >= owner->fileRecords && record < owner->fileRecords + owner->fileRecordCount;
    if (!inOpenBlock)
        delete record;
}

std::uint16_t DmNumRecords(DmOpenRef dbP) { return dbP ? static_cast<std::uint16_t>(dbP->records.Count()) : 0; }

MemHandle DmGetRecord(DmOpenRef dbP, std::uint16_t index)
{
    if (!dbP || index >= dbP->records.Count())
        return nullptr;
    return dbP->records[index];
}

Err DmReleaseRecord(DmOpenRef, std::uint16_t, bool) { return errNone; }

MemHandle DmNewRecord(DmOpenRef dbP, std::uint16_t* atP, std::uint32_t size)
{
    // The file format cannot hold a larger record, nor more records.
    if (!dbP || !atP || size > kMaxRecordSize || dbP->records.Count() >= kMaxRecordCount)
        return nullptr;
    auto* data = static_cast<std::uint8_t*>(MemBlockNew(size));
    if (!data)
        return nullptr;
    // The low 24 bits hold the id and the attributes start at zero: seed 0xABCD1234 gives
    // 0x00CD1235. The seed itself advances only once the record is in the list.
    std::uint32_t uniqueID = (dbP->header.uniqueIDSeed + 1) & 0x00FFFFFF;
    auto* record = new (std::nothrow) RecordDescriptor{0, uniqueID, data, size, dbP};
    if (!record) {
        MemBlockFree(data);
        return nullptr;
    }
    // A position past the end means append, and the caller gets the real index back.
    if (*atP > dbP->records.Count())
        *atP = static_cast<std::uint16_t>(dbP->records.Count());
    if (!dbP->records.Insert(*atP, record)) {
        FreeRecordDescriptor(record);
        return nullptr;
    }
    ++dbP->header.uniqueIDSeed;
    return record;
}

Err DmWriteCheck(MemHandle recordH, std::uint32_t offset, std::uint32_t bytes)
{
    // Added in 64 bits, as 0xFFFFFFFF + 1 would wrap to 0 in 32 bits and pass.
    if (!recordH || std::uint64_t(offset) + bytes > recordH->size)
        return dmErrWriteOutOfBounds;
    return errNone;
}

Err DmWrite(MemHandle recordH, void** recordP, std::uint32_t offset, const void* source, std::uint32_t bytes)
{
    if (Err err = DmWriteCheck(recordH, offset, bytes))
        return err;
    // The mapped view is read-only: the first change copies the record to the heap.
    if (!IsHeapCopy(recordH)) {
        auto* copy = static_cast<std::uint8_t*>(MemBlockNew(recordH->size));
        if (!copy)
            return dmErrorClass;
        std::memcpy(copy, recordH->data, recordH->size);
        recordH->data = copy;
        recordH->fileOffset = 0;
    }
    // memmove allows a source inside the same record; with zero bytes the source is not touched.
    if (bytes)
        std::memmove(recordH->data + offset, source, bytes);
    recordH->owner->changed = 1;
    if (recordP)
        *recordP = recordH->data;
    return errNone;
}

MemHandle DmResizeRecord(DmOpenRef dbP, std::uint16_t index, std::uint32_t newSize)
{
    if (!dbP || index >= dbP->records.Count() || newSize > kMaxRecordSize)
        return nullptr;
    RecordDescriptor* record = dbP->records[index];
    auto* data = static_cast<std::uint8_t*>(MemBlockNew(newSize));
    if (!data)
        return nullptr;
    std::uint32_t kept = newSize < record->size ? newSize : record->size;
    if (kept)
        std::memcpy(data, record->data, kept);
    // Tested before fileOffset is cleared below, since a pointer into the view must not go to
    // MemBlockFree.
    if (IsHeapCopy(record))
        MemBlockFree(record->data);
    record->data = data;
    record->size = newSize;
    record->fileOffset = 0;
    dbP->changed = 1;
    return record;
}

Err DmRemoveRecord(DmOpenRef dbP, std::uint16_t index)
{
    if (!dbP || index >= dbP->records.Count())
        return dmErrIndexOutOfRange;
    FreeRecordDescriptor(dbP->records[index]);
    dbP->records.Remove(index);
    dbP->changed = 1;
    return errNone;
}

Err DmDeleteRecord(DmOpenRef dbP, std::uint16_t index) { return DmRemoveRecord(dbP, index); }

// The target is a gap in the old order: moving 1 to 3 in A B C D gives A B C B D, then A C B D.
Err DmMoveRecord(DmOpenRef dbP, std::uint16_t from, std::uint16_t to)
{
    if (!dbP || from >= dbP->records.Count() || to > dbP->records.Count())
        return dmErrIndexOutOfRange;
    RecordDescriptor* record = dbP->records[from];
    // Inserted before the old place is removed, so a failed insert loses no record. An insert at
    // or before the old place shifts it up by one.
    if (!dbP->records.Insert(to, record))
        return dmErrorClass;
    dbP->records.Remove(from > to ? from + 1 : from);
    // A new order alone must reach the file too.
    dbP->changed = 1;
    return errNone;
}

// Locking pins nothing: the pointer goes stale when a first write, a resize or a sync moves the
// data.
void* MemHandleLock(MemHandle h) { return h ? h->data : nullptr; }

Err MemHandleUnlock(MemHandle) { return errNone; }

std::uint32_t MemHandleSize(MemHandle h) { return h ? h->size : 0; }
