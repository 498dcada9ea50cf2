// The destinations of a batch's pending copies, added one after another and let go all at
// once, found again by their text without a walk and without a block of memory each.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class DestinationIndex {
public:
    // Whether a destination of that text (and `hash`, its hash) was added since the last Clear.
    bool Contains(std::u16string_view text, std::size_t hash) const;
    // The text must stay where it is until the next Clear.
    void Add(std::u16string_view text, std::size_t hash);
    void Clear();

private:
    struct Entry {
        std::u16string_view text;
        std::size_t hash;
    };
    void Place(std::uint32_t entry);

    std::vector<Entry> m_entries;  // in the order added
    // Open addressing over a power of two of slots kept at most half full: each the place of
    // an entry, one more, or 0 where free. Nothing is removed alone, so a free slot ends a probe.
    std::vector<std::uint32_t> m_slots;
};
