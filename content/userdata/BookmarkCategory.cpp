// The category header and the category's own name and item editing.
#include "content/userdata/BookmarkCategory.h"

#include <cstring>

// Views one record as a header, a name and items, and splits editing in two: the overridden
// SetName, EraseItem and InsertItem refuse and change nothing, while Rename and InsertStoredItem
// do the work through the base class. Rescan steps over the header, so the inherited walks begin
// at the items.
CategoryHeader DefaultCategoryHeader()
{
    CategoryHeader header{};
    header.highlighting = 1;
    header.textColour = header.backgroundColour = header.underlineColour = kNoColour;
    header.head = header.next = kNoCategory;
    return header;
}

bool HighlightingOn(const CategoryHeader& header)
{
    // Only the low byte decides: 0x0001 reads as on, 0x0100 as off.
    return (header.highlighting & 0xFF) != 0;
}

CBookmarkCategory::CBookmarkCategory(DmOpenRef database, u16 recordIndex) : CLocationList(database, recordIndex)
{
    // The base constructor has scanned as if there were no header, so the name and items are
    // located again here.
    CBookmarkCategory::Rescan();
}

bool CBookmarkCategory::SetName(const char*)
{
    return false;
}

LocationRecord* CBookmarkCategory::EraseItem(LocationRecord*)
{
    return nullptr;
}

LocationRecord* CBookmarkCategory::InsertItem(const LocationRecord*, LocationRecord*)
{
    return nullptr;
}

void CBookmarkCategory::Rescan()
{
    // A record too short for its header reads as unnamed and empty.
    if (m_data && MemHandleSize(m_handle) < sizeof(CategoryHeader)) {
        m_name = "";
        m_firstItem = m_end = m_data + MemHandleSize(m_handle);
        return;
    }
    RescanBehind(sizeof(CategoryHeader));
}

CategoryHeader CBookmarkCategory::GetHeader() const
{
    CategoryHeader header = DefaultCategoryHeader();
    if (m_data && RecordSize() >= sizeof header)
        std::memcpy(&header, m_data, sizeof header);
    return header;
}

bool CBookmarkCategory::WriteHeader(const CategoryHeader* header)
{
    if (!header || RecordSize() < sizeof *header)
        return false;
    return WriteAt(0, header, sizeof *header);
}

bool CBookmarkCategory::Rename(const char* name)
{
    return RenameBehind(sizeof(CategoryHeader), name);
}

LocationRecord* CBookmarkCategory::InsertStoredItem(const LocationRecord* item, LocationRecord* before)
{
    const u8* at = reinterpret_cast<const u8*>(before);
    if (at && (at < m_firstItem || at >= m_end))
        before = nullptr;
    return CLocationList::InsertItem(item, before);
}
