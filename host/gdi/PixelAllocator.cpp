#include "host/gdi/PixelAllocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace host::gdi {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBuffers = false;  // the sanitizer watches only the heap's bounds
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBuffers = false;
#else
constexpr bool kMapLargeBuffers = true;
#endif
#else
constexpr bool kMapLargeBuffers = true;
#endif

std::size_t MappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Whole huge pages for a buffer they fit to within an eighth, such as an 800 x 600 screen;
// smaller or ill-fitting buffers would cost more memory than the page faults saved.
bool IsMapped(std::size_t bytes)
{
    return kMapLargeBuffers && bytes >= kHugePage / 2 && MappedSize(bytes) - bytes <= bytes / 8;
}

}  // namespace

void* AllocatePixels(std::size_t bytes)
{
    if (!IsMapped(bytes))
        return ::operator new(bytes);
    // A huge page must start on its own boundary: map one page more and trim to the boundary.
    const std::size_t size = MappedSize(bytes);
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + size + kHugePage - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreePixels(void* pixels, std::size_t bytes)
{
    if (!pixels)
        return;
    if (IsMapped(bytes))
        ::munmap(pixels, MappedSize(bytes));
    else
        ::operator delete(pixels);
}

}  // namespace host::gdi
