// The colour index table: exact matches first, new colours under the lowest free index.
#include "PAL/drawing/ColorTable.h"

ColorTable::ColorTable()
{
    // With white at 0 and black at 255 taken from the start, new colours fill the indexes from 1
    // up to 254.
    m_entries.Append(ColorTableEntry{0, 0xFFFFFF});
    m_entries.Append(ColorTableEntry{255, 0x000000});
}

u8 ColorTable::IndexOf(u32 rgb)
{
    // Filled during the search for an exact match, so one pass also tells which indexes are free.
    bool used[256] = {};
    for (const ColorTableEntry& entry : m_entries) {
        if (entry.rgb == rgb)
            return entry.index;
        used[entry.index] = true;
    }
    for (u32 index = 0; index < 256; ++index) {
        if (!used[index]) {
            if (!m_entries.Append(ColorTableEntry{static_cast<u8>(index), rgb}))
                break;
            return static_cast<u8>(index);
        }
    }
    // Reached when all 256 indexes are taken or the new entry could not be stored; the table stays
    // as it was.
    return NearestIndex(rgb);
}

u8 ColorTable::NearestIndex(u32 rgb) const
{
    u8 best = 0;
    u32 bestDistance = ~0u;
    for (const ColorTableEntry& entry : m_entries) {
        // Sum of the squared differences of the three colour bytes, at most 3 * 255 * 255 =
        // 195075. For 0x101010, white gives 3 * 239 * 239 = 171363 and black 3 * 16 * 16 = 768, so
        // black's index wins; on a tie the earlier entry stays.
        u32 distance = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            int d = static_cast<int>((entry.rgb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
            distance += static_cast<u32>(d * d);
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry.index;
        }
    }
    return best;
}

u32 ColorTable::ColorOf(u8 index) const
{
    for (const ColorTableEntry& entry : m_entries)
        if (entry.index == index)
            return entry.rgb;
    // An index without an entry gets the first entry's colour.
    return m_entries.Count() ? m_entries[0].rgb : 0xFFFFFF;
}
