// What the data manager holds of an open database and of each of its records.
#pragma once

#include <cstdint>

#include "PAL/data/DataMgr.h"
#include "PAL/data/DatabaseLayout.h"
#include "PAL/system/GrowArray.h"
#include "host/sys/WinBaseFiles.h"

struct RecordDescriptor {
    // 0 when the data is a heap copy (a MemBlock) owned by the descriptor.
    std::uint32_t fileOffset;
    std::uint32_t attributesAndUniqueID;
    std::uint8_t* data;
    std::uint32_t size;
    OpenDatabase* owner;
};
// Two native pointers: 20 bytes on the handheld, 32 with 64-bit pointers and their alignment.
static_assert(sizeof(RecordDescriptor) == 32);

struct OpenDatabase {
    std::uint16_t cardNo = 0;
    // The narrow device path, the database id of the API.
    char path[MAX_PATH] = {};
    HANDLE mapping;
    const std::uint8_t* view = nullptr;
    std::uint32_t fileSize = 0;
    std::uint8_t changed = 0;
    // Whether the file's record table was laid out as a write-back lays it out (RecordTable::IsExact).
    std::uint8_t tableExact = 0;
    DatabaseHeader header = {};
    GrowArray<RecordDescriptor*> records{10};
    // The descriptors of the records read at open, made in one block; later ones stand alone.
    RecordDescriptor* fileRecords = nullptr;
    std::uint32_t fileRecordCount = 0;
};

// Frees a descriptor and the heap copy it owns (a descriptor of the open's block stays until
// the database is released).
void FreeRecordDescriptor(RecordDescriptor* record);

// Releases the database, writing it back first when changed; the header's modification
// date is set to now unless the caller gave one (DmSetDatabaseInfo).
Err CloseOpenDatabase(OpenDatabase* db, bool stampModificationDate);
