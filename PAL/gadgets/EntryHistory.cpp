// Parsing and inserting the packed entries of an entry line's history.
#include "PAL/gadgets/EntryHistory.h"

#include <algorithm>
#include <cstring>

#include "PAL/system/MemBlock.h"

namespace {

bool KeysEqual(const HistoryItem& a, const HistoryItem& b)
{
    if (a.keyLength != b.keyLength)
        return false;
    return a.keyLength == 0 || (a.key && b.key && std::memcmp(a.key, b.key, a.keyLength) == 0);
}

}  // namespace

u32 PackedEntrySize(const HistoryItem& item)
{
    return item.keyLength + static_cast<u32>(item.text ? std::strlen(item.text) : 0) + 1;
}

void ParseEntries(u8* buffer, u16 size, u16 keyLength, GrowArray<HistoryItem>* items)
{
    items->Resize(0);
    u32 offset = 0;
    while (offset + keyLength < size) {
        u8* key = buffer + offset;
        auto* text = reinterpret_cast<char*>(buffer + offset + keyLength);
        const void* end = std::memchr(text, 0, size - offset - keyLength);
        if (!end || *text == 0)
            return;
        if (keyLength && std::all_of(key, key + keyLength, [](u8 b) { return b == 0xFF; }))
            return;
        if (!items->Append(HistoryItem{text, keyLength ? key : nullptr, keyLength}))
            return;
        offset = static_cast<u32>(static_cast<const u8*>(end) - buffer) + 1;
    }
}

bool InsertEntry(const HistoryItem& item, u8* buffer, u16 size, const HistoryItem* entries, u32 entryCount)
{
    if (!item.text || !*item.text || item.keyLength >= size)
        return false;
    const u32 n = PackedEntrySize(item);
    if (n > size)
        return false;
    // The item may be one of the buffer's own entries, which the moves below overwrite.
    auto* packed = static_cast<u8*>(MemBlockNew(n));
    if (!packed)
        return false;
    if (item.keyLength)
        std::memcpy(packed, item.key, item.keyLength);
    std::memcpy(packed + item.keyLength, item.text, n - item.keyLength);
    u32 total = 0, equalAt = 0;
    bool equal = false;
    for (u32 i = 0; i < entryCount; ++i) {
        if (!equal && KeysEqual(entries[i], item) && std::strcmp(entries[i].text, item.text) == 0) {
            equal = true;
            equalAt = total;
        }
        total += PackedEntrySize(entries[i]);
    }
    if (equal) {
        std::memmove(buffer + n, buffer, equalAt);
        std::memset(buffer + total, 0xFF, size - total);
    } else {
        // Room is made while the entries and the item would not leave the last byte free:
        // an entry ending on the last byte would lose its NUL to the 0xFF filling.
        const u32 room = size - 1u;
        for (u32 count = entryCount; total + n > room && count > 0; --count) {
            const HistoryItem& dropped = entries[count - 1];
            const u32 droppedSize = PackedEntrySize(dropped);
            total -= droppedSize;
            std::memset(buffer + total, 0xFF, dropped.keyLength);
            std::memset(buffer + total + dropped.keyLength, 0, droppedSize - dropped.keyLength);
        }
        // What is left fits in front of the last byte, or nothing is left.
        std::memmove(buffer + n, buffer, total);
        const u32 filledFrom = std::min(total + n, room);
        std::memset(buffer + filledFrom, 0xFF, size - filledFrom);
    }
    std::memcpy(buffer, packed, n);
    MemBlockFree(packed);
    return true;
}
