// The destinations of a batch's pending copies, added one after another and let go all at
// once: their texts kept together in one buffer, each found again by its text without a walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The hash of a destination's folded units: one for every spelling the device takes as the same
// file, so that the plan's check for such clashes and the batch's index share it.
std::size_t DestinationHash(std::u16string_view destination);

class DestinationIndex {
public:
    // Whether a destination of that text (and `hash`, its hash) was added since the last Clear.
    bool Contains(std::u16string_view text, std::size_t hash) const;
    // Keeps the text; its place, for TextOf.
    std::size_t Add(std::u16string_view text, std::size_t hash);
    // The text added at that place; the view holds until the next Add or Clear.
    std::u16string_view TextOf(std::size_t place) const;
    void Clear();

private:
    struct Entry {
        std::size_t at;  // where its text starts in m_texts
        std::size_t size;
        std::size_t hash;
    };
    void Place(std::uint32_t entry);

    std::u16string m_texts;
    std::vector<Entry> m_entries;  // in the order added
    // Open addressing over a power of two of slots kept at most half full: each the place of
    // an entry, one more, or 0 where free. Nothing is removed alone, so a free slot ends a probe.
    std::vector<std::uint32_t> m_slots;
};
