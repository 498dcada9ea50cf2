// The working view of one references-database record: a name (behind a header for a category)
// and then location records back to back, each carrying its size at both ends, walked in both
// directions and edited in place through the data manager.
#pragma once

#include "PAL/data/DataMgr.h"
#include "PAL/system/PalTypes.h"

class LocationRecord;

class CLocationList {
public:
    CLocationList(DmOpenRef database, u16 recordIndex);
    ~CLocationList();
    CLocationList(const CLocationList&) = delete;
    CLocationList& operator=(const CLocationList&) = delete;

    // Never null.
    virtual const char* GetName();
    // False when the record could not be resized (it then keeps the old name).
    virtual bool SetName(const char* name);
    // Null when the record could not shrink; else where the following item now starts.
    virtual LocationRecord* EraseItem(LocationRecord* item);
    // Null when the record could not grow; else the copy.
    virtual LocationRecord* InsertItem(const LocationRecord* item, LocationRecord* before);
    virtual void Rescan();
    // Takes the record afresh after the data manager moved every record (a write-back).
    void Rebind();

    // Stored items that are not whole, consistent records are skipped.
    LocationRecord* NextItem(const LocationRecord* item) const;
    LocationRecord* PreviousItem(const LocationRecord* item) const;
    bool Resize(u16 newSize);
    bool RemoveAll();
    LocationRecord* FindById(u32 id) const;
    // The item holding the same size and bytes, or null.
    LocationRecord* FindEqual(const LocationRecord* item) const;
    bool IsEmpty() const { return m_firstItem == nullptr || m_firstItem >= m_end; }
    u16 ItemCount() const;

    u16 RecordIndex() const { return m_recordIndex; }
    void SetRecordIndex(u16 index) { m_recordIndex = index; }
    u32 RecordSize() const { return m_data ? u32(m_end - m_data) : 0; }
    const u8* Data() const { return m_data; }
    bool Contains(const LocationRecord* item) const;
    // Where an item lies behind the first item; it keeps its meaning when the record moves or
    // the name before the items changes length.
    static constexpr u32 kNoPosition = 0xFFFFFFFF;
    u32 PositionOf(const LocationRecord* item) const
    {
        return item ? u32(reinterpret_cast<const u8*>(item) - m_firstItem) : kNoPosition;
    }
    // Null for kNoPosition, a position past the items or one that holds no whole item.
    LocationRecord* ItemAtPosition(u32 position) const;

protected:
    // Copies bytes into the record; false when the data manager refuses.
    bool WriteAt(u32 offset, const void* source, u32 bytes);
    void RescanBehind(u32 headerBytes);
    bool RenameBehind(u32 headerBytes, const char* name);
    u32 OffsetOf(const void* p) const { return u32(static_cast<const u8*>(p) - m_data); }

    DmOpenRef m_database;
    u16 m_recordIndex;
    MemHandle m_handle = nullptr;
    u8* m_data = nullptr;
    u8* m_firstItem = nullptr;
    u8* m_end = nullptr;
    // The name in the record, or the empty text when the record holds no terminated one.
    const char* m_name = "";
};

// Size word of a stored item.
u16 ItemSize(const LocationRecord* item);
bool SameItem(const LocationRecord* a, const LocationRecord* b);
