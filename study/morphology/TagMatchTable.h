// Answers remembered by the text of a short morphology tag: open addressing over a fixed number
// of slots, each holding its tag's bytes, so that a look-up is one pass over the tag and a
// compare, with no allocation and no string made.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

template <typename Value>
class TagMatchTable {
public:
    static constexpr std::size_t kLongestTag = 31;
    static constexpr std::size_t kSlots = 2048;  // a power of two
    static constexpr std::size_t kMostEntries = kSlots * 3 / 4;

    // Null when the tag is not remembered or longer than kLongestTag.
    const Value* Find(const char* tag) const
    {
        Key key;
        if (m_slots.empty() || !key.Read(tag))
            return nullptr;
        const Slot* slot = &m_slots[SlotOf(key)];
        return slot->used ? &slot->value : nullptr;
    }

    // Remembers the tag's value; when the table is full it is emptied first. A tag longer
    // than kLongestTag is not remembered.
    void Insert(const char* tag, const Value& value)
    {
        Key key;
        if (!key.Read(tag))
            return;
        if (m_slots.empty())
            m_slots.resize(kSlots);
        if (m_count >= kMostEntries)
            Clear();
        Slot& slot = m_slots[SlotOf(key)];
        if (!slot.used)
            ++m_count;
        slot.used = true;
        slot.length = key.length;
        std::memcpy(slot.text, key.text, key.length);
        slot.value = value;
    }

    void Clear()
    {
        for (Slot& slot : m_slots)
            slot.used = false;
        m_count = 0;
    }

private:
    struct Key {
        char text[kLongestTag];
        std::uint8_t length = 0;
        std::uint32_t hash = 2166136261u;
        // False for a tag longer than the slots hold.
        bool Read(const char* tag)
        {
            for (std::size_t i = 0;; ++i) {
                if (tag[i] == 0) {
                    length = static_cast<std::uint8_t>(i);
                    return true;
                }
                if (i == kLongestTag)
                    return false;
                text[i] = tag[i];
                hash = (hash ^ static_cast<std::uint8_t>(tag[i])) * 16777619u;
            }
        }
    };
    struct Slot {
        bool used = false;
        std::uint8_t length = 0;
        char text[kLongestTag];
        Value value;
    };

    // The tag's slot, or the free one where it would go; the table is never full.
    std::size_t SlotOf(const Key& key) const
    {
        for (std::size_t at = key.hash & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
            const Slot& slot = m_slots[at];
            if (!slot.used || (slot.length == key.length && std::memcmp(slot.text, key.text, key.length) == 0))
                return at;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
