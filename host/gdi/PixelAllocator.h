// Where pixel buffers live. A buffer the size of a desktop screen is given whole huge pages
// where the system offers them, so that filling it costs one page fault instead of hundreds;
// smaller buffers come from the usual heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace host::gdi {

void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels, std::size_t bytes);

template <typename T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }

    // A buffer made at a size is not first set to zero: its owner fills it at once (see
    // Surface), and a screen would otherwise be written twice before its first paint.
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

// Pixels given a value only where one is asked for: `PixelVector(n)` and `resize(n)` leave the
// new pixels unset, so that their owner fills them once (Surface's constructor does).
using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

}  // namespace host::gdi
