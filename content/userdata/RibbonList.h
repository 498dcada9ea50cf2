// The ribbons, saved reading positions (references-database record 1), with the current one.
#pragma once

#include "content/userdata/LocationList.h"

// The u32 at the start of a ribbon's data: ribbons are found by it and keep it when edited.
using RibbonId = u32;

// The ribbon's id; 0 (the reading ribbon's) when it has none.
RibbonId RibbonIdOf(const LocationRecord* ribbon);

class CRibbonList final : public CLocationList {
public:
    CRibbonList(DmOpenRef database, u16 recordIndex);

    LocationRecord* GetCurrent() const { return ItemAtPosition(m_current); }
    void SetCurrent(const LocationRecord* item);
    bool ReplaceCurrent(const LocationRecord* item);
    // The stored ribbon replaced where it stands; false (with the ribbon kept) when the record
    // could not take the new one. The current ribbon is to be set again afterwards.
    bool Replace(LocationRecord* stored, const LocationRecord* replacement);
    bool Add(const LocationRecord* item);
    bool MoveToFirst();
    bool MoveToLast();

private:
    // Position of the current ribbon, since writes may move the record.
    u32 m_current = kNoPosition;
};
