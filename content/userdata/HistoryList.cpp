// History walking, pushing with the forward history dropped, the size cap and the erase rules.
#include "content/userdata/HistoryList.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/userdata/NativeWords.h"

// Keeps a current position over the items of one record, starting at the last. The position is a
// byte distance from the first item, turned back into a pointer whenever a method needs the item.
// Push cuts off what follows the current item, drops items from the front until the new one fits,
// then appends it and makes it current.
CHistoryList::CHistoryList(DmOpenRef database, u16 recordIndex) : CLocationList(database, recordIndex)
{
    MakeCurrent(PreviousItem(nullptr));
}

bool CHistoryList::MakeCurrent(const LocationRecord* item)
{
    // Past either end the walk yields null; the position then stays, so Forward and Back fail
    // without losing the current item.
    if (!item)
        return false;
    m_current = PositionOf(item);
    return true;
}

bool CHistoryList::MoveToFirst()
{
    return MakeCurrent(NextItem(nullptr));
}

bool CHistoryList::MoveToLast()
{
    return MakeCurrent(PreviousItem(nullptr));
}

bool CHistoryList::Forward()
{
    LocationRecord* current = GetCurrent();
    return current && MakeCurrent(NextItem(current));
}

bool CHistoryList::Back()
{
    LocationRecord* current = GetCurrent();
    return current && MakeCurrent(PreviousItem(current));
}

bool CHistoryList::DropOldest()
{
    LocationRecord* first = NextItem(nullptr);
    if (!first)
        return false;
    u32 size = ItemSize(first);
    bool currentWasFirst = m_current == 0;
    if (!CLocationList::EraseItem(first))
        return false;
    // When the current item itself was dropped, the new first item takes its place, or none when
    // the list is empty.
    if (currentWasFirst) {
        m_current = kNoPosition;
        MakeCurrent(NextItem(nullptr));
    } else if (m_current != kNoPosition) {
        // A current item at 50 lies at 30 once a 20-byte first item is gone.
        m_current -= size;
    }
    return true;
}

int CHistoryList::Push(const LocationRecord* item)
{
    if (!item)
        return 0;
    LocationRecord* current = GetCurrent();
    if (current && SameItem(current, item))
        return 1;
    // An item that could not fit even an empty history drops nothing.
    u32 size = ItemSize(item);
    if (u32(m_firstItem - m_data) + size > kMaxRecordSize)
        return 0;
    // The item may lie in this record, which cutting and dropping move: push a copy.
    void* copy = MemBlockNew(size);
    if (!copy)
        return 0;
    std::memcpy(copy, item, size);
    bool room = true;
    if (current && NextItem(current))
        room = Resize(u16(OffsetOf(current) + ItemSize(current)));
    // The loop ends in any case, since DropOldest fails once no item is left.
    while (room && RecordSize() + size > kMaxRecordSize)
        room = DropOldest();
    int pushed = 0;
    if (room && MakeCurrent(CLocationList::InsertItem(static_cast<LocationRecord*>(copy), nullptr)))
        pushed = 1;
    MemBlockFree(copy);
    return pushed;
}

void CHistoryList::Erase(LocationRecord* item)
{
    if (!item)
        return;
    u32 position = PositionOf(item);
    u32 size = ItemSize(item);
    // Taken before the erase, which moves the items; kNoPosition when nothing precedes.
    u32 previous = PositionOf(PreviousItem(item));
    // Only the erased last item sends the current position back; elsewhere the same position now
    // holds the item that followed.
    bool currentGoesBack = position == m_current && !NextItem(item);
    if (!CLocationList::EraseItem(item))
        return;
    if (currentGoesBack)
        m_current = previous;
    else if (m_current != kNoPosition && position < m_current)
        m_current -= size;
    if (IsEmpty())
        m_current = kNoPosition;
}

u16 CHistoryList::SetCurrentVerse(u16 verse)
{
    LocationRecord* current = GetCurrent();
    if (!current)
        return 0xFFFF;
    u16 old = LoadU16(current, 4);
    if (old != verse)
        WriteAt(OffsetOf(current) + 4, &verse, sizeof verse);
    return old;
}
