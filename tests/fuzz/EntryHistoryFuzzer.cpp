// A libFuzzer target over the entry line's packed history, which comes from stored
// preferences: any 128 bytes parse within the buffer, and an inserted item comes first and
// whole, with nothing read or written outside the buffer.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "PAL/gadgets/EntryHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One byte of key length (0..8), the history, then items of key bytes and a text.
    if (size < 1 + kEntryHistorySize)
        return 0;
    const u16 keyLength = data[0] % 9;
    u8 buffer[kEntryHistorySize];
    std::memcpy(buffer, data + 1, kEntryHistorySize);
    const std::uint8_t* rest = data + 1 + kEntryHistorySize;
    std::size_t left = size - 1 - kEntryHistorySize;
    GrowArray<HistoryItem> items(10);
    ParseEntries(buffer, kEntryHistorySize, keyLength, &items);
    while (left > keyLength) {
        u8 key[8] = {};
        std::memcpy(key, rest, keyLength);
        rest += keyLength;
        left -= keyLength;
        char text[kEntryHistorySize + 2] = {};
        std::size_t n = 0;
        while (n < left && n < kEntryHistorySize + 1 && rest[n] != 0)
            ++n;
        std::memcpy(text, rest, n);
        rest += n < left ? n + 1 : n;
        left -= n < left ? n + 1 : n;
        const HistoryItem item{text, keyLength ? key : nullptr, keyLength};
        const bool keyAllFF = keyLength && std::all_of(key, key + keyLength, [](u8 b) { return b == 0xFF; });
        if (!InsertEntry(item, buffer, kEntryHistorySize, items.Items(), items.Count()))
            continue;
        ParseEntries(buffer, kEntryHistorySize, keyLength, &items);
        // A key of 0xFF bytes ends the list where it stands: the item is there but unlisted.
        if (keyAllFF)
            continue;
        if (items.Count() == 0 || std::strcmp(items[0].text, text) != 0 ||
            (keyLength && std::memcmp(items[0].key, key, keyLength) != 0))
            std::abort();
    }
    return 0;
}
