// The font table of the draw state: font ids (0..3 standard, 128..255 custom) to the
// platform fonts that the table owns.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"
#include "host/gdi/WinGdi.h"

struct FontTableEntry {
    u32 fontID;
    HFONT font;
};
static_assert(sizeof(FontTableEntry) == 8);

class FontTable {
public:
    // Makes the four standard fonts, in the order 0, 2, 1, 3.
    FontTable();
    ~FontTable();
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    HFONT Lookup(u32 fontID) const;
    // A null font removes the id's entry; a known id has its old font replaced. Either way
    // the old font is deleted. False when a new entry could not be stored (the font is
    // then deleted too, so the table's ownership holds).
    bool Set(u32 fontID, HFONT font);
    u32 Count() const { return m_entries.Count(); }

private:
    GrowArray<FontTableEntry> m_entries{10};
};
