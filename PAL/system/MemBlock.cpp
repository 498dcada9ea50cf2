/*
 * Hands out zero-filled heap blocks with a 16-byte header in front of the data. Callers hold only
 * the data pointer, and the free and size calls step back from it to the header, so they must get
 * exactly the pointer that MemBlockNew returned.
 */
#include "PAL/system/MemBlock.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kAlignment = 16;

// The header before the data: the allocated size, then (in the last four bytes) the
// byte count that callers see.
struct BlockHeader {
    std::uint32_t capacity;
    std::uint32_t reserved[2];
    std::uint32_t size;
};
static_assert(sizeof(BlockHeader) == kAlignment);

BlockHeader* HeaderOf(const void* data)
{
    return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(const_cast<void*>(data)) - sizeof(BlockHeader));
}

int g_failCountdown = 0;

}  // namespace

void FailMemBlockNewForTest(int nth) { g_failCountdown = nth; }

void* MemBlockNew(std::uint32_t size)
{
    // Fails once: with 2 armed, the next call succeeds, the second returns null, and the counter
    // rests at 0.
    if (g_failCountdown > 0 && --g_failCountdown == 0)
        return nullptr;
    // aligned_alloc wants a multiple of the alignment: 9 bytes plus the header are 25, rounded up
    // to 32.
    void* raw = std::aligned_alloc(kAlignment, (sizeof(BlockHeader) + size + kAlignment - 1) / kAlignment * kAlignment);
    if (!raw)
        return nullptr;
    auto* header = new (raw) BlockHeader{size, {0, 0}, size};
    void* data = header + 1;
    std::memset(data, 0, size);
    return data;
}

void MemBlockFree(void* data)
{
    if (data)
        std::free(HeaderOf(data));
}

std::uint32_t MemBlockSize(const void* data) { return data ? HeaderOf(data)->size : 0; }

void MemBlockSetSize(void* data, std::uint32_t size)
{
    BlockHeader* header = HeaderOf(data);
    header->size = size <= header->capacity ? size : header->capacity;
}

void* MemBlockLock(void* handle) { return handle; }

int MemBlockUnlock(void*) { return 0; }

char* CopyStringBlock(const char* text)
{
    std::size_t length = std::strlen(text);
    auto* block = static_cast<char*>(MemBlockNew(static_cast<std::uint32_t>(length + 1)));
    if (block)
        std::memcpy(block, text, length + 1);
    return block;
}
