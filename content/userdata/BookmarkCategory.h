// One bookmark or highlight category record (references-database record 2 on): the 30-byte
// header with the display style and the chain links, the name, then the items.
#pragma once

#include "content/userdata/LocationList.h"

struct CategoryHeader {
    u16 underlineStyle;
    u16 reserved1;
    u16 highlighting;
    u32 textColour;
    u32 backgroundColour;
    u32 underlineColour;
    u32 bibleType;
    u16 flags;
    u16 reserved2;
    u16 head;
    u16 next;
} __attribute__((packed));
static_assert(sizeof(CategoryHeader) == 30);

constexpr u16 kNoCategory = 0xFFFF;
constexpr u32 kNoColour = 0xFF000000;
// Flag bit: bound while the companion module showed its cross-reference markers.
constexpr u16 kBoundWithMarkers = 0x0001;

// Underline style 0, highlighting on, no colours, any Bible, no links.
CategoryHeader DefaultCategoryHeader();
bool HighlightingOn(const CategoryHeader& header);

class CBookmarkCategory final : public CLocationList {
public:
    CBookmarkCategory(DmOpenRef database, u16 recordIndex);

    bool SetName(const char* name) override;
    LocationRecord* EraseItem(LocationRecord* item) override;
    LocationRecord* InsertItem(const LocationRecord* item, LocationRecord* before) override;
    void Rescan() override;

    // The header copied out of the record (the record's bytes may be unaligned).
    CategoryHeader GetHeader() const;
    bool WriteHeader(const CategoryHeader* header);
    bool Rename(const char* name);
    LocationRecord* EraseStoredItem(LocationRecord* item) { return CLocationList::EraseItem(item); }
    // A before pointer outside the items appends.
    LocationRecord* InsertStoredItem(const LocationRecord* item, LocationRecord* before);
};
