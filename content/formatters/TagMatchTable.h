// Answers remembered by the text of a short morphology tag (or of a word's run of tags):
// open addressing over a fixed number of slots, each holding its key's bytes, so that a
// look-up is one pass over the key and a compare, with no allocation and no string made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

template <typename Value, std::size_t Slots = 2048, std::size_t LongestKey = 31>
class TagMatchTable {
public:
    static constexpr std::size_t kLongestTag = LongestKey;
    static constexpr std::size_t kSlots = Slots;
    static_assert((kSlots & (kSlots - 1)) == 0, "a power of two");
    static constexpr std::size_t kMostEntries = kSlots * 3 / 4;

    // The hash of a key, byte by byte from kHashStart: a caller that reads the key's bytes
    // anyway hands the hash over with them.
    static constexpr std::uint32_t kHashStart = 2166136261u;
    static std::uint32_t HashStep(std::uint32_t hash, char c) { return (hash ^ static_cast<std::uint8_t>(c)) * 16777619u; }

    // Null when the key is not remembered or longer than kLongestTag; a NUL ends the tag.
    const Value* Find(const char* tag) const
    {
        std::size_t length;
        std::uint32_t hash;
        return Measure(tag, &length, &hash) ? Find(tag, length, hash) : nullptr;
    }
    const Value* Find(const char* bytes, std::size_t length, std::uint32_t hash) const
    {
        if (m_slots.empty() || length > kLongestTag)
            return nullptr;
        const Slot* slot = &m_slots[SlotOf(bytes, length, hash)];
        return slot->used ? &slot->value : nullptr;
    }

    // Remembers the key's value; when the table is full it is emptied first. A key longer
    // than kLongestTag is not remembered.
    void Insert(const char* tag, const Value& value)
    {
        std::size_t length;
        std::uint32_t hash;
        if (Measure(tag, &length, &hash))
            Insert(tag, length, hash, value);
    }
    void Insert(const char* bytes, std::size_t length, std::uint32_t hash, const Value& value)
    {
        if (length > kLongestTag)
            return;
        if (m_slots.empty())
            m_slots.resize(kSlots);
        if (m_count >= kMostEntries)
            Clear();
        Slot& slot = m_slots[SlotOf(bytes, length, hash)];
        if (!slot.used)
            ++m_count;
        slot.used = true;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.text, bytes, length);
        slot.value = value;
    }

    void Clear()
    {
        for (Slot& slot : m_slots)
            slot.used = false;
        m_count = 0;
    }

private:
    // The length and hash of a NUL-ended tag; false for one longer than the slots hold.
    static bool Measure(const char* tag, std::size_t* length, std::uint32_t* hash)
    {
        std::uint32_t h = kHashStart;
        for (std::size_t i = 0; i <= kLongestTag; ++i) {
            if (tag[i] == 0) {
                *length = i;
                *hash = h;
                return true;
            }
            h = HashStep(h, tag[i]);
        }
        return false;
    }

    struct Slot {
        bool used = false;
        std::uint8_t length = 0;
        char text[kLongestTag];
        Value value;
    };

    // The key's slot, or the free one where it would go; the table is never full.
    std::size_t SlotOf(const char* bytes, std::size_t length, std::uint32_t hash) const
    {
        for (std::size_t at = hash & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
            const Slot& slot = m_slots[at];
            if (!slot.used || (slot.length == length && std::memcmp(slot.text, bytes, length) == 0))
                return at;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
