// Where pixel buffers live. A buffer the size of a desktop screen is given whole huge pages
// where the system offers them, so that filling it costs one page fault instead of hundreds;
// smaller buffers come from the usual heap.
#pragma once

#include <cstddef>
#include <cstdint>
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

    template <typename U>
    bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

}  // namespace host::gdi
