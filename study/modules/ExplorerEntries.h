// The lists of an explorer module as the explorer form reads them: entries of a 4-byte
// address and a NUL-ended title, ended by the zero address. The module is outside input, so
// a list is read only within its record: one without its end mark ends where the record
// does, and an entry whose title runs past the record is not read.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/modules/TextAddress.h"

struct ExplorerEntry {
    u8 stored[4];       // the address as the module stores it
    const char* title;  // into the list block
};

// The entries of a list block (a MemBlock, or null) into a new MemBlock of ExplorerEntry,
// or null when there are none; *count is their number.
ExplorerEntry* ReadExplorerEntries(const void* block, u16* count);

// A group's topic record is named big-endian, record first; a topic's list by a key stored
// low byte first.
TextAddress GroupAddress(const u8* stored);
TextAddress TopicAddress(const u8* stored);
