// The layer's growable array: entries in a size-prefixed block, the capacity kept a
// multiple of the grow-by, the tail moved on insertion and removal. One instance per
// element type; entries are plain records moved as bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "PAL/system/MemBlock.h"

template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable_v<T>, "entries are moved as bytes");

public:
    explicit GrowArray(std::uint32_t growBy = 10) : m_growBy(growBy ? growBy : 1) {}
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;
    ~GrowArray() { MemBlockFree(m_items); }

    std::uint32_t Count() const { return m_count; }
    std::uint32_t Capacity() const { return m_capacity; }
    std::uint32_t GrowBy() const { return m_growBy; }
    T* Items() { return m_items; }
    const T* Items() const { return m_items; }
    T& operator[](std::uint32_t i) { return m_items[i]; }
    const T& operator[](std::uint32_t i) const { return m_items[i]; }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    // To n > 0: room for ceil(n / grow-by) x grow-by entries, the first min(n, count)
    // kept. To 0: the block is freed. False when the memory cannot be had.
    bool Resize(std::uint32_t n)
    {
        if (n == 0) {
            MemBlockFree(m_items);
            m_items = nullptr;
            m_count = m_capacity = 0;
            return true;
        }
        std::uint32_t capacity = (n + m_growBy - 1) / m_growBy * m_growBy;
        auto* items = static_cast<T*>(MemBlockNew(capacity * sizeof(T)));
        if (!items)
            return false;
        std::uint32_t kept = n < m_count ? n : m_count;
        if (kept)
            std::memcpy(static_cast<void*>(items), m_items, kept * sizeof(T));
        MemBlockFree(m_items);
        m_items = items;
        m_capacity = capacity;
        m_count = kept;
        return true;
    }

    bool Insert(std::uint32_t position, const T& item)
    {
        if (position > m_count)
            return false;
        if (m_count + 1 > m_capacity && !Resize(m_count + 1))
            return false;
        std::memmove(static_cast<void*>(m_items + position + 1), m_items + position, (m_count - position) * sizeof(T));
        m_items[position] = item;
        ++m_count;
        return true;
    }

    bool Append(const T& item)
    {
        if (m_count + 1 > m_capacity && !Resize(m_count + 1))
            return false;
        m_items[m_count++] = item;
        return true;
    }

    void Remove(std::uint32_t position)
    {
        if (position >= m_count)
            return;
        std::memmove(static_cast<void*>(m_items + position), m_items + position + 1, (m_count - position - 1) * sizeof(T));
        --m_count;
        if (m_capacity - m_count >= m_growBy)
            Resize(m_count);
    }

private:
    T* m_items = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_growBy;
};
