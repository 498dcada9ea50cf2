// Choosing, replacing and adding ribbons.
#include "content/userdata/RibbonList.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"

RibbonId RibbonIdOf(const LocationRecord* ribbon)
{
    // A ribbon with fewer than four bytes of data, or a null one, keeps this 0. The bytes are
    // copied rather than read through a u32 pointer, so the data needs no alignment.
    RibbonId id = 0;
    if (ribbon && ribbon->DataLength() >= sizeof id)
        std::memcpy(&id, ribbon->Data(), sizeof id);
    return id;
}

CRibbonList::CRibbonList(DmOpenRef database, u16 recordIndex) : CLocationList(database, recordIndex)
{
    // With no ribbons this changes nothing, and the current position stays kNoPosition.
    MoveToFirst();
}

void CRibbonList::SetCurrent(const LocationRecord* item)
{
    // A pointer that is not in this list clears the current ribbon.
    m_current = item && Contains(item) ? PositionOf(item) : kNoPosition;
}

bool CRibbonList::MoveToFirst()
{
    LocationRecord* first = NextItem(nullptr);
    if (!first)
        return false;
    m_current = PositionOf(first);
    return true;
}

bool CRibbonList::MoveToLast()
{
    LocationRecord* last = PreviousItem(nullptr);
    if (!last)
        return false;
    m_current = PositionOf(last);
    return true;
}

bool CRibbonList::ReplaceCurrent(const LocationRecord* item)
{
    LocationRecord* current = GetCurrent();
    if (!current || !item)
        return false;
    // Insert first, so that a record that cannot grow keeps the old ribbon.
    u32 size = ItemSize(item);
    // The item may lie in the very record that the insertion moves, so a private copy is inserted.
    void* copy = MemBlockNew(size);
    if (!copy)
        return false;
    std::memcpy(copy, item, size);
    u32 at = m_current;
    LocationRecord* inserted = InsertItem(static_cast<LocationRecord*>(copy), current);
    MemBlockFree(copy);
    if (!inserted)
        return false;
    // The new ribbon now stands at the old position and pushed the old one up by its size: with at
    // 40 and size 24, the old one is at 64.
    EraseItem(ItemAtPosition(at + size));
    m_current = at;
    return true;
}

bool CRibbonList::Replace(LocationRecord* stored, const LocationRecord* replacement)
{
    // In front of the old one first, so that a record that cannot grow keeps the old ribbon.
    if (!Contains(stored))
        return false;
    const u32 at = PositionOf(stored);
    LocationRecord* inserted = InsertItem(replacement, stored);
    if (!inserted)
        return false;
    if (EraseItem(NextItem(inserted)))
        return true;
    // The old ribbon could not be erased, so the new one is taken out again, found by position
    // because the record may have moved.
    EraseItem(ItemAtPosition(at));
    return false;
}

bool CRibbonList::Add(const LocationRecord* item)
{
    LocationRecord* added = InsertItem(item, nullptr);
    if (!added)
        return false;
    m_current = PositionOf(added);
    return true;
}
