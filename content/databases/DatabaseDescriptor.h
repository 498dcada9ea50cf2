// The read side of a database as the content code sees it: the identity it was found by and
// the record operations that section readers use.
#pragma once

#include <cstdint>

#include "PAL/data/DataMgr.h"
#include "content/databases/DatabaseIdentity.h"

// Converts a private copy of a record in place; true when it did.
using RecordConverter = bool (*)(void* recordCopy, void* context);

class CDatabaseDescriptor {
public:
    CDatabaseDescriptor() : m_identity{} {}
    CDatabaseDescriptor(const CDatabaseDescriptor&) = delete;
    CDatabaseDescriptor& operator=(const CDatabaseDescriptor&) = delete;
    virtual ~CDatabaseDescriptor() = default;

    virtual void* LockRecord(std::uint16_t index, MemHandle* handleOut) = 0;
    virtual void UnlockRecord(std::uint16_t index, MemHandle handle) = 0;
    virtual std::uint16_t GetRecordCount() = 0;
    virtual bool GetName(char* dst) = 0;
    virtual std::uint16_t GetVersion() = 0;
    virtual void GetDates(std::uint32_t* created, std::uint32_t* modified, std::uint32_t* backedUp) = 0;
    virtual bool IsCached() = 0;
    virtual MemHandle GetRecordHandle(std::uint16_t index) = 0;
    virtual MemHandle GetCachedRecord(std::uint16_t index, RecordConverter converter, void* context) = 0;

    const DatabaseIdentity& Identity() const { return m_identity; }

protected:
    DatabaseIdentity m_identity;
};
