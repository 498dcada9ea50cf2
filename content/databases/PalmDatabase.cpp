// The database object: opening by identity, plain and cached record access, the write side
// refused on read-only databases, and the release of every cached record at close.
#include "content/databases/PalmDatabase.h"

#include <cstring>
#include <new>

#include "PAL/system/MemBlock.h"

namespace {

// Opens a database for reading, keeps its identity and header in the object, and serves records
// either as paired locks or from a table of slots that holds them until Close. Open and
// OpenWithCache demand a type, a creator and card 0 through this test, while OpenByIdentity and
// OpenCached go ahead without it. A slot holds either a data manager handle or a converted private
// copy, and its owned mark decides how Close gives it back. The operations that change records
// first check the read-only attribute.
bool IsOpenable(const DatabaseIdentity* identity)
{
    return identity && identity->type != 0 && identity->creator != 0 && identity->card == 0;
}

}  // namespace

CPalmDatabase* CPalmDatabase::Open(const DatabaseIdentity* identity)
{
    return IsOpenable(identity) ? OpenByIdentity(identity) : nullptr;
}

CPalmDatabase* CPalmDatabase::OpenWithCache(const DatabaseIdentity* identity)
{
    return IsOpenable(identity) ? OpenCached(identity) : nullptr;
}

CPalmDatabase* CPalmDatabase::OpenByIdentity(const DatabaseIdentity* identity)
{
    CPalmDatabase* object = new (std::nothrow) CPalmDatabase;
    if (!object)
        return nullptr;
    // The path field may come from a stored list: never read past it.
    const bool hasPath = identity->path[0] != '\0' && strnlen(identity->path, sizeof identity->path) < sizeof identity->path;
    // A path that fills all 256 bytes without a NUL is refused and does not fall back to type and
    // creator, which could open a different file. Only an empty path opens by the codes.
    if (identity->path[0] != '\0' && !hasPath) {
        delete object;
        return nullptr;
    }
    // Modules are only read here: their opens skip the look for a leftover write-back.
    object->m_database = hasPath ? DmOpenDatabase(0, identity->path, dmModeReadOnly)
                                 : DmOpenDatabaseByTypeCreator(identity->type, identity->creator, dmModeReadOnly);
    if (!object->m_database) {
        delete object;
        return nullptr;
    }
    // The identity is kept as it was given, so a database opened by its codes still has an empty
    // path here.
    std::memcpy(&object->m_identity, identity, sizeof object->m_identity);

    char name[32] = {};
    DmOpenDatabaseHeader(object->m_database, name, &object->m_attributes, &object->m_version, &object->m_created,
                         &object->m_modified, &object->m_backedUp);
    std::memcpy(object->m_name, name, sizeof object->m_name);
    return object;
}

CPalmDatabase* CPalmDatabase::OpenCached(const DatabaseIdentity* identity)
{
    CPalmDatabase* object = OpenByIdentity(identity);
    if (!object)
        return nullptr;
    const std::uint32_t count = DmNumRecords(object->m_database);
    // One slot for each record present now. A null value means not loaded yet, so the new block
    // has to start out with null values.
    object->m_cache = static_cast<CacheSlot*>(MemBlockNew(count * sizeof(CacheSlot)));
    if (!object->m_cache) {
        delete object;
        return nullptr;
    }
    // Set only once the table exists, so an object that reports itself cached has its slots.
    object->m_cached = 1;
    return object;
}

CPalmDatabase::~CPalmDatabase() { Close(); }

std::uint32_t CPalmDatabase::SlotCount() const
{
    // The table's length is not stored; it follows from the size of the block.
    return m_cache ? MemBlockSize(m_cache) / sizeof(CacheSlot) : 0;
}

void CPalmDatabase::Close()
{
    // Records are given back while the database is still open, since DmReleaseRecord needs it.
    // Converted copies are merely freed, their records having been released when the copy was
    // made.
    if (m_cached && m_cache) {
        const std::uint32_t count = SlotCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!m_cache[i].value)
                continue;
            if (m_cache[i].owned)
                MemBlockFree(m_cache[i].value);
            else
                DmReleaseRecord(m_database, static_cast<std::uint16_t>(i), false);
        }
        MemBlockFree(m_cache);
    }
    if (m_database)
        DmCloseDatabase(m_database);
    // Resetting the fields lets the destructor run after an explicit Close without releasing
    // anything twice.
    m_database = nullptr;
    m_name[0] = '\0';
    m_version = 0;
    m_attributes = 0;
    m_cached = 0;
    m_cache = nullptr;
}

void* CPalmDatabase::LockRecord(std::uint16_t index, MemHandle* handleOut)
{
    // A successful call is paired with UnlockRecord, given the same index and the handle stored in
    // handleOut; until then the record stays taken and locked.
    const MemHandle handle = DmGetRecord(m_database, index);
    if (!handle)
        return nullptr;
    if (handleOut)
        *handleOut = handle;
    return MemHandleLock(handle);
}

void CPalmDatabase::UnlockRecord(std::uint16_t index, MemHandle handle)
{
    MemHandleUnlock(handle);
    // False tells the data manager that the record was not changed.
    DmReleaseRecord(m_database, index, false);
}

std::uint16_t CPalmDatabase::GetRecordCount() { return DmNumRecords(m_database); }

bool CPalmDatabase::GetName(char* dst)
{
    // Copies the whole name field whatever the name's length, so dst needs room for all of it.
    std::memcpy(dst, m_name, sizeof m_name);
    return true;
}

std::uint16_t CPalmDatabase::GetVersion() { return m_version; }

void CPalmDatabase::GetDates(std::uint32_t* created, std::uint32_t* modified, std::uint32_t* backedUp)
{
    if (created)
        *created = m_created;
    if (modified)
        *modified = m_modified;
    if (backedUp)
        *backedUp = m_backedUp;
}

bool CPalmDatabase::IsCached() { return m_cached != 0; }

// Shares the slots with GetCachedRecord: a record first loaded through a converter comes back here
// as the converted copy.
MemHandle CPalmDatabase::GetRecordHandle(std::uint16_t index) { return GetCachedRecord(index, nullptr, nullptr); }

MemHandle CPalmDatabase::GetCachedRecord(std::uint16_t index, RecordConverter converter, void* context)
{
    // Records added after the cache was switched on have no slot: refuse them.
    if (!m_cached || index >= SlotCount())
        return nullptr;
    CacheSlot& slot = m_cache[index];
    // The converter matters only until a record is loaded; later requests get the stored value
    // whichever converter they pass.
    if (slot.value)
        return static_cast<MemHandle>(slot.value);
    const MemHandle handle = DmGetRecord(m_database, index);
    if (!handle)
        return nullptr;
    if (!converter) {
        // The record is deliberately not released here: the slot holds it, unlocked, until Close.
        slot = {handle, 0};
        return handle;
    }
    const std::uint32_t size = MemHandleSize(handle);
    void* copy = MemBlockNew(size);
    if (copy)
        std::memcpy(copy, MemHandleLock(handle), size);
    MemHandleUnlock(handle);
    // From here on the copy stands alone, so the record can go back before the converter runs.
    DmReleaseRecord(m_database, index, false);
    slot = {nullptr, 0};
    // A failed conversion leaves the slot empty, so the next request tries again from the stored
    // record.
    if (!copy || !converter(copy, context)) {
        MemBlockFree(copy);
        return nullptr;
    }
    // The block goes out under the handle type, but the owned mark of 1 makes Close free it as
    // memory and not release it as a record.
    slot = {copy, 1};
    return static_cast<MemHandle>(copy);
}

bool CPalmDatabase::IsReadOnly() { return (m_attributes & kReadOnlyAttribute) != 0; }

void* CPalmDatabase::NewRecord(std::uint16_t* at, MemHandle* handleOut, std::uint32_t size)
{
    if (IsReadOnly())
        return nullptr;
    // Without a wanted place the record is appended. DmNewRecord puts the real index into this
    // copy, and the caller learns it only through at.
    std::uint16_t index = at ? *at : 0xFFFF;
    const MemHandle handle = DmNewRecord(m_database, &index, size);
    if (!handle)
        return nullptr;
    if (handleOut)
        *handleOut = handle;
    if (at)
        *at = index;
    return MemHandleLock(handle);
}

void* CPalmDatabase::ResizeRecord(std::uint16_t index, MemHandle* handleOut, std::uint32_t size)
{
    if (IsReadOnly())
        return nullptr;
    const MemHandle handle = DmResizeRecord(m_database, index, size);
    if (!handle)
        return nullptr;
    if (handleOut)
        *handleOut = handle;
    // Callers go on with the handle and pointer handed out here, not with those they held before
    // the resize.
    return MemHandleLock(handle);
}

bool CPalmDatabase::RemoveRecord(std::uint16_t index, bool remove)
{
    if (IsReadOnly())
        return false;
    // Removing takes the entry out, so later records move down by one; deleting drops the data but
    // leaves the entry in place, so the indexes hold.
    return (remove ? DmRemoveRecord(m_database, index) : DmDeleteRecord(m_database, index)) == errNone;
}

bool CPalmDatabase::WriteRecord(MemHandle handle, std::uint8_t** ioData, std::uint32_t offset, const void* src,
                                std::uint32_t bytes)
{
    // The range is checked before anything is written, so a refused write leaves the record and
    // *ioData as they were.
    if (IsReadOnly() || DmWriteCheck(handle, offset, bytes) != errNone)
        return false;
    // DmWrite gets the address of this pointer and may change it, so the value goes back to the
    // caller, who must go on with *ioData.
    void* data = *ioData;
    DmWrite(handle, &data, offset, src, bytes);
    *ioData = static_cast<std::uint8_t*>(data);
    return true;
}
