// Walking and editing the items of one references-database record.
#include "content/userdata/LocationList.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/NativeWords.h"

// Locks one record for the lifetime of the object and works on its bytes directly, with m_data,
// m_firstItem and m_end marking the record, the items and the end. Resize and WriteAt are the two
// steps that change the record, and both finish with Rescan, which sets these pointers anew.
// Erasing, inserting and renaming are built from those steps and count in offsets between them,
// because an item pointer taken before a change may be stale after it.
u16 ItemSize(const LocationRecord* item)
{
    return LoadU16(item);
}

bool SameItem(const LocationRecord* a, const LocationRecord* b)
{
    // Equal sizes are settled first, so the comparison cannot run past the shorter item.
    return ItemSize(a) == ItemSize(b) && std::memcmp(a, b, ItemSize(a)) == 0;
}

CLocationList::CLocationList(DmOpenRef database, u16 recordIndex) : m_database(database), m_recordIndex(recordIndex)
{
    m_handle = DmGetRecord(database, recordIndex);
    if (m_handle)
        m_data = static_cast<u8*>(MemHandleLock(m_handle));
    // Virtual calls do not reach a derived class from here, so a class with a header has to rescan
    // in its own constructor.
    CLocationList::Rescan();
}

CLocationList::~CLocationList()
{
    if (m_handle) {
        MemHandleUnlock(m_handle);
        DmReleaseRecord(m_database, m_recordIndex, false);
    }
}

void CLocationList::Rebind()
{
    m_handle = DmGetRecord(m_database, m_recordIndex);
    m_data = m_handle ? static_cast<u8*>(MemHandleLock(m_handle)) : nullptr;
    // This call is virtual, so a category steps over its header again.
    Rescan();
}

const char* CLocationList::GetName()
{
    return m_name;
}

bool CLocationList::SetName(const char* name)
{
    return RenameBehind(0, name);
}

void CLocationList::Rescan()
{
    RescanBehind(0);
}

void CLocationList::RescanBehind(u32 headerBytes)
{
    m_name = "";
    if (!m_data) {
        m_firstItem = m_end = nullptr;
        return;
    }
    u32 size = MemHandleSize(m_handle);
    u32 nameBytes = 0;
    if (size > headerBytes) {
        const void* nul = std::memchr(m_data + headerBytes, 0, size - headerBytes);
        // Without a NUL the whole rest counts as name, which leaves no items.
        nameBytes = nul ? EvenNameBytes(u32(static_cast<const u8*>(nul) - m_data - headerBytes)) : size - headerBytes;
        // A stored name without its NUL reads as no name rather than past the record.
        if (nul)
            m_name = reinterpret_cast<const char*>(m_data + headerBytes);
    }
    u32 first = headerBytes + nameBytes;
    m_end = m_data + size;
    // The rounded name can pass the end: a 5-byte record with its NUL at offset 4 rounds up to 6,
    // and the clamp keeps the first item at 5, an empty list.
    m_firstItem = m_data + (first < size ? first : size);
}

bool CLocationList::Contains(const LocationRecord* item) const
{
    // Compares addresses without reading through the argument, so a stale pointer may be tested.
    for (LocationRecord* p = NextItem(nullptr); p; p = NextItem(p)) {
        if (p == item)
            return true;
    }
    return false;
}

LocationRecord* CLocationList::NextItem(const LocationRecord* item) const
{
    if (!m_firstItem)
        return nullptr;
    // Null starts at the first item. Any other pointer must be a current item, since its size word
    // is read unchecked.
    const u8* p = item ? reinterpret_cast<const u8*>(item) + ItemSize(item) : m_firstItem;
    // A stored item whose size word holds but whose contents do not is stepped over; a size
    // that cannot be stepped by ends the walk.
    while (p + LocationRecord::kMinimumSize <= m_end) {
        u16 size = ItemSize(reinterpret_cast<const LocationRecord*>(p));
        if (size < LocationRecord::kMinimumSize || size % 2 != 0 || size > u32(m_end - p))
            return nullptr;
        if (LocationRecord::IsWellFormed(p, size))
            return reinterpret_cast<LocationRecord*>(const_cast<u8*>(p));
        p += size;
    }
    return nullptr;
}

LocationRecord* CLocationList::PreviousItem(const LocationRecord* item) const
{
    if (!m_firstItem)
        return nullptr;
    // Null starts at the end and so finds the last item; the size is then read from the two bytes
    // before p.
    const u8* p = item ? reinterpret_cast<const u8*>(item) : m_end;
    while (p >= m_firstItem + LocationRecord::kMinimumSize && p <= m_end) {
        u16 size = LoadU16(p - 2);
        if (size < LocationRecord::kMinimumSize || size % 2 != 0 || size > u32(p - m_firstItem))
            return nullptr;
        // A trailer that its item's size word does not repeat gives no place to step back to.
        const u8* start = p - size;
        if (LoadU16(start) != size)
            return nullptr;
        if (LocationRecord::IsWellFormed(start, size))
            return reinterpret_cast<LocationRecord*>(const_cast<u8*>(start));
        p = start;
    }
    return nullptr;
}

LocationRecord* CLocationList::ItemAtPosition(u32 position) const
{
    // kNoPosition is the largest u32 and fails this range test like any position past the items.
    if (!m_firstItem || position >= u32(m_end - m_firstItem))
        return nullptr;
    u8* p = m_firstItem + position;
    return LocationRecord::IsWellFormed(p, u32(m_end - p)) ? reinterpret_cast<LocationRecord*>(p) : nullptr;
}

u16 CLocationList::ItemCount() const
{
    u16 count = 0;
    for (LocationRecord* p = NextItem(nullptr); p; p = NextItem(p))
        ++count;
    return count;
}

bool CLocationList::Resize(u16 newSize)
{
    if (!m_handle)
        return false;
    // The lock is given up so that the block can move. It is taken again whether or not the resize
    // worked, on the old handle after a failure, so m_data stays usable.
    MemHandleUnlock(m_handle);
    MemHandle resized = DmResizeRecord(m_database, m_recordIndex, newSize);
    if (resized)
        m_handle = resized;
    m_data = static_cast<u8*>(MemHandleLock(m_handle));
    Rescan();
    return resized != nullptr;
}

bool CLocationList::RemoveAll()
{
    if (!m_firstItem)
        return false;
    // The cut falls at the first item, so the name and any header stay.
    return Resize(u16(m_firstItem - m_data));
}

LocationRecord* CLocationList::FindById(u32 id) const
{
    for (LocationRecord* p = NextItem(nullptr); p; p = NextItem(p)) {
        // The word at offset 6 must be at least 4 before the four bytes at offset 8 are compared
        // as an id; other items are passed over.
        if (LoadU16(p, 6) >= 4 && LoadU32(p, 8) == id)
            return p;
    }
    return nullptr;
}

LocationRecord* CLocationList::FindEqual(const LocationRecord* item) const
{
    for (LocationRecord* p = NextItem(nullptr); p; p = NextItem(p)) {
        if (SameItem(p, item))
            return p;
    }
    return nullptr;
}

bool CLocationList::WriteAt(u32 offset, const void* source, u32 bytes)
{
    void* data = m_data;
    // The pointer goes in by address and is taken back, because the write may change it.
    Err err = DmWrite(m_handle, &data, offset, source, bytes);
    m_data = static_cast<u8*>(data);
    Rescan();
    return err == errNone;
}

LocationRecord* CLocationList::EraseItem(LocationRecord* item)
{
    if (!item || !m_data)
        return nullptr;
    u32 offset = OffsetOf(item);
    u32 size = ItemSize(item);
    u32 oldSize = RecordSize();
    if (offset + size > oldSize)
        return nullptr;
    // The items behind close the gap before the record shrinks; a shrink that fails puts the
    // item back, so that the record never holds a tail twice.
    void* copy = MemBlockNew(size);
    if (!copy)
        return nullptr;
    std::memcpy(copy, item, size);
    const u32 tail = oldSize - offset - size;
    // With an item of 20 bytes at 40 in a record of 100, bytes 60 to 99 move down to 40, then the
    // record shrinks to 80. The two ranges overlap, so the write has to cope with that.
    bool erased = (tail == 0 || WriteAt(offset, m_data + offset + size, tail)) && Resize(u16(oldSize - size));
    // After a failed shrink the tail goes back up first, as it still covers the place of the
    // erased item.
    if (!erased && tail != 0 && RecordSize() == oldSize) {
        WriteAt(offset + size, m_data + offset, tail);
        WriteAt(offset, copy, size);
    }
    MemBlockFree(copy);
    // Computed from the new m_data; after erasing the last item it equals m_end and must not be
    // read as an item.
    return erased ? reinterpret_cast<LocationRecord*>(m_data + offset) : nullptr;
}

LocationRecord* CLocationList::InsertItem(const LocationRecord* item, LocationRecord* before)
{
    if (!item || !m_data)
        return nullptr;
    u32 size = ItemSize(item);
    u32 oldSize = RecordSize();
    u32 at = before ? OffsetOf(before) : oldSize;
    // Record sizes are 16-bit; a larger sum would be cut off in the cast below.
    if (oldSize + size > 0xFFFF || at > oldSize)
        return nullptr;
    // The item may lie in this very record, which the resize moves: keep a copy.
    void* copy = MemBlockNew(size);
    if (!copy)
        return nullptr;
    std::memcpy(copy, item, size);
    // The order matters: growing first makes room, then the tail moves up, then the gap is filled.
    // For 20 bytes at 40 in a record of 100, the size becomes 120 and bytes 40 to 99 move to 60.
    bool written = Resize(u16(oldSize + size)) && (at == oldSize || WriteAt(at + size, m_data + at, oldSize - at)) &&
                   WriteAt(at, copy, size);
    MemBlockFree(copy);
    return written ? reinterpret_cast<LocationRecord*>(m_data + at) : nullptr;
}

bool CLocationList::RenameBehind(u32 headerBytes, const char* name)
{
    if (!m_data || !name)
        return false;
    u32 oldBytes = u32(m_firstItem - m_data) - headerBytes;
    u32 newBytes = EvenNameBytes(u32(std::strlen(name)));
    u32 oldSize = RecordSize();
    u32 newSize = oldSize - oldBytes + newBytes;
    if (newSize > 0xFFFF)
        return false;
    // Worked out before any change, since each step below rescans and may shift m_firstItem.
    u32 itemsFrom = headerBytes + oldBytes;
    u32 itemBytes = oldSize - itemsFrom;
    // A longer name grows the record before the items move up, and a shorter one shrinks it only
    // after they have moved down, so no item byte is cut off.
    if (newBytes > oldBytes && !Resize(u16(newSize)))
        return false;
    if (newBytes != oldBytes && itemBytes && !WriteAt(headerBytes + newBytes, m_data + itemsFrom, itemBytes))
        return false;
    // The pad byte is written as 0 too, so that a renamed record holds no stale byte.
    char padded[2] = {};
    u32 length = u32(std::strlen(name));
    // The second write supplies the terminating NUL together with the pad byte.
    if (!WriteAt(headerBytes, name, length) || !WriteAt(headerBytes + length, padded, newBytes - length))
        return false;
    if (newBytes < oldBytes)
        return Resize(u16(newSize));
    Rescan();
    return true;
}
