// The standard fonts and the owned entries of the font table.
#include "PAL/drawing/FontTable.h"

namespace {

HFONT MakeStandardFont(LONG height, LONG weight)
{
    LOGFONTW record;
    record.lfHeight = height;
    record.lfWeight = weight;
    record.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"ZELTah";
    for (int i = 0; face[i]; ++i)
        record.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&record);
}

}  // namespace

// Odd ids are the bold ones: 0 and 1 have height 16, 2 and 3 have height 18.
FontTable::FontTable()
{
    Set(0, MakeStandardFont(16, FW_NORMAL));
    Set(2, MakeStandardFont(18, FW_NORMAL));
    Set(1, MakeStandardFont(16, FW_BOLD));
    Set(3, MakeStandardFont(18, FW_BOLD));
}

FontTable::~FontTable()
{
    for (const FontTableEntry& entry : m_entries)
        DeleteObject(entry.font);
}

HFONT FontTable::Lookup(u32 fontID) const
{
    for (const FontTableEntry& entry : m_entries)
        if (entry.fontID == fontID)
            return entry.font;
    return HFONT();
}

// An id has at most one entry, since a known id is replaced in place and only an unknown one is
// appended. Lookup can therefore stop at its first match.
bool FontTable::Set(u32 fontID, HFONT font)
{
    for (u32 i = 0; i < m_entries.Count(); ++i) {
        if (m_entries[i].fontID != fontID)
            continue;
        // The stored font is deleted before the new one goes in, so the caller must pass a new
        // handle, not the one Lookup returns for this id.
        DeleteObject(m_entries[i].font);
        if (font)
            m_entries[i].font = font;
        else
            m_entries.Remove(i);
        return true;
    }
    // Removing an id that has no entry counts as success.
    if (!font)
        return true;
    if (m_entries.Append(FontTableEntry{fontID, font}))
        return true;
    DeleteObject(font);
    return false;
}
