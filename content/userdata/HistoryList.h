// The history of passages (references-database record 0) with its current position; pushes
// beyond the current item drop the forward history, and the oldest items go when the record
// would pass the data manager's 16-bit record size.
#pragma once

#include "content/userdata/LocationList.h"

class CHistoryList final : public CLocationList {
public:
    // Largest size the record may reach; sizes are 16-bit and items even.
    static constexpr u32 kMaxRecordSize = 0xFFFE;

    CHistoryList(DmOpenRef database, u16 recordIndex);

    LocationRecord* GetCurrent() const { return ItemAtPosition(m_current); }
    bool MoveToFirst();
    bool MoveToLast();
    bool Forward();
    bool Back();
    // 1 when the item is stored or already current; 0 when the record could not take it.
    int Push(const LocationRecord* item);
    void Erase(LocationRecord* item);
    u16 SetCurrentVerse(u16 verse);

private:
    bool MakeCurrent(const LocationRecord* item);
    bool DropOldest();

    // Position of the current item, since writes may move the record.
    u32 m_current = kNoPosition;
};
