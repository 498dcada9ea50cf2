// The history of an entry line: entries packed newest first in a buffer, each its key of a
// fixed length, its text and a NUL, the bytes after the last entry 0xFF.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"

constexpr u16 kEntryHistorySize = 128;

struct HistoryItem {
    char* text;
    u8* key;  // null when the key length is 0
    u32 keyLength;
};

// The packed size of an item: its key, its text and the NUL.
u32 PackedEntrySize(const HistoryItem& item);

// Reads the entries of buffer[0, size) into items: the walk ends at the first entry whose
// text is empty, whose key is all 0xFF, or that does not end within the buffer.
void ParseEntries(u8* buffer, u16 size, u16 keyLength, GrowArray<HistoryItem>* items);

// Puts the item in front of the entries of buffer[0, size), which `entries` (the parsed
// entries, in order, from byte 0) describe: an equal entry moves to the front; otherwise
// entries are dropped from the end until the rest and the item fit with at least one 0xFF
// byte after them, so that the last entry always keeps its NUL. False when the text is
// empty or the item cannot fit at all.
bool InsertEntry(const HistoryItem& item, u8* buffer, u16 size, const HistoryItem* entries, u32 entryCount);
