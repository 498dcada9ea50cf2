// Reading an explorer list within its block.
#include "study/modules/ExplorerEntries.h"

#include <cstring>

#include "PAL/system/MemBlock.h"

namespace {

// Turns a packed list of addresses and titles into an array the explorer form can index. One
// bounded walk serves both passes of ReadExplorerEntries: the first counts, the second fills a
// block of that size. The address helpers then decode the stored bytes, which differ in byte order
// between groups and topics.
constexpr u32 kAddressSize = 4;

// Calls take(address, title) for each whole entry before the end mark; returns the count.
template <typename Take>
u16 WalkEntries(const u8* data, u32 size, Take take)
{
    u16 count = 0;
    u32 at = 0;
    // at never exceeds size, because it moves to just past a NUL found inside the block; the
    // unsigned subtraction therefore cannot wrap.
    while (size - at >= kAddressSize && count < 0xFFFF) {
        const u8* address = data + at;
        if (address[0] == 0 && address[1] == 0 && address[2] == 0 && address[3] == 0)
            break;
        const u32 title = at + kAddressSize;
        const void* nul = title < size ? std::memchr(data + title, 0, size - title) : nullptr;
        if (!nul)
            break;
        take(count, address, reinterpret_cast<const char*>(data + title));
        ++count;
        // An entry at 0 titled "Law" has its address in bytes 0-3, its title in 4-6 and its NUL at
        // 7, so the next starts at 8.
        at = static_cast<u32>(static_cast<const u8*>(nul) - data) + 1;
    }
    return count;
}

}  // namespace

ExplorerEntry* ReadExplorerEntries(const void* block, u16* count)
{
    *count = 0;
    if (!block)
        return nullptr;
    const auto* data = static_cast<const u8*>(block);
    const u32 size = MemBlockSize(block);
    const u16 found = WalkEntries(data, size, [](u16, const u8*, const char*) {});
    if (found == 0)
        return nullptr;
    auto* entries = static_cast<ExplorerEntry*>(MemBlockNew(found * sizeof(ExplorerEntry)));
    if (!entries)
        return nullptr;
    WalkEntries(data, size, [entries](u16 i, const u8* address, const char* title) {
        std::memcpy(entries[i].stored, address, kAddressSize);
        // The title is not copied, so the list block must outlive the entries.
        entries[i].title = title;
    });
    *count = found;
    return entries;
}

TextAddress GroupAddress(const u8* stored)
{
    TextAddress address;
    ReadTextAddress(stored, &address);
    return address;
}

TextAddress TopicAddress(const u8* stored)
{
    // Bytes 34 12 78 56 (hex) give 0x1234 and 0x5678.
    return {static_cast<u16>(stored[0] | stored[1] << 8), static_cast<u16>(stored[2] | stored[3] << 8)};
}
