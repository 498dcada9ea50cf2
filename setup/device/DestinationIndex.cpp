/*
 * Finds a batch's pending destinations by hash and exact text. Add appends the text to one buffer
 * and puts the entry's number in a slot table, which Contains probes from the same starting slot,
 * so both must be given the same hash for the same text.
 */
#include "setup/device/DestinationIndex.h"

#include <algorithm>
#include <functional>

#include "host/sys/AsciiRuns.h"
#include "host/sys/CaseFold.h"
#include "host/sys/WinBaseFiles.h"

namespace {

// Must be a power of two: the table only doubles from here, and the probes use size - 1 as a bit
// mask.
constexpr std::size_t kFirstSlots = 64;

}  // namespace

// No unit beyond ASCII folds into it, so an ASCII destination, folded a byte a unit, never
// meets one beyond it.
std::size_t DestinationHash(std::u16string_view destination)
{
    char bytes[MAX_PATH];
    if (destination.size() <= sizeof bytes && host::sys::FoldedAscii(destination, bytes))
        return std::hash<std::string_view>()(std::string_view(bytes, destination.size()));
    return std::hash<std::u16string>()(host::sys::FoldCase(destination));
}

bool DestinationIndex::Contains(std::u16string_view text, std::size_t hash) const
{
    if (m_slots.empty())
        return false;
    const std::size_t mask = m_slots.size() - 1;
    // With 64 slots a hash of 130 starts at slot 2 and moves on to 3 if that is taken, wrapping
    // from 63 to 0. At least half the slots are free, so the probe ends.
    for (std::size_t slot = hash & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t place = m_slots[slot] - 1;
        if (m_entries[place].hash == hash && TextOf(place) == text)
            return true;
    }
    return false;
}

std::size_t DestinationIndex::Add(std::u16string_view text, std::size_t hash)
{
    m_entries.push_back({m_texts.size(), text.size(), hash});
    m_texts.append(text);
    if (2 * m_entries.size() <= m_slots.size()) {
        Place(static_cast<std::uint32_t>(m_entries.size()));
    } else {
        // The 33rd entry needs 66 slots, so 64 become 128. The new mask moves the starting slots,
        // hence every entry is placed again.
        m_slots.assign(std::max(kFirstSlots, 2 * m_slots.size()), 0);
        for (std::uint32_t entry = 1; entry <= m_entries.size(); ++entry)
            Place(entry);
    }
    return m_entries.size() - 1;
}

std::u16string_view DestinationIndex::TextOf(std::size_t place) const
{
    const Entry& entry = m_entries[place];
    return std::u16string_view(m_texts).substr(entry.at, entry.size);
}

void DestinationIndex::Clear()
{
    m_texts.clear();
    m_entries.clear();
    // The slots are zeroed but not given up, so the next round need not grow the table again.
    std::fill(m_slots.begin(), m_slots.end(), 0);
}

void DestinationIndex::Place(std::uint32_t entry)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = m_entries[entry - 1].hash & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = entry;
}
