// Colour indexes of the PAL (0..255) and their 0x00RRGGBB colours, and the conversion of
// PAL colours to the platform's colour values.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

#pragma pack(push, 1)
struct ColorTableEntry {
    u8 index;
    u32 rgb;
};
#pragma pack(pop)
static_assert(sizeof(ColorTableEntry) == 5);

// Entries are only ever appended; indexes and colours are unique.
class ColorTable {
public:
    // Starts with white at 0 and black at 255.
    ColorTable();

    // The index of the colour, appending it under the lowest free index when it is new.
    // With all 256 indexes in use, the index of the nearest colour.
    u8 IndexOf(u32 rgb);
    // The colour of the index; an index never handed out gives the first entry's (white).
    u32 ColorOf(u8 index) const;
    u32 Count() const { return m_entries.Count(); }

private:
    u8 NearestIndex(u32 rgb) const;

    GrowArray<ColorTableEntry> m_entries{10};
};

// 0x00RRGGBB to the platform value with RR in the low byte; the top byte stays.
constexpr COLORREF ToPlatformColor(u32 rgb)
{
    return (rgb & 0xFF000000u) | ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
