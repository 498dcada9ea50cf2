// The storage roots the database search walks: main memory's "\My Documents" and every
// storage card, each with "\Orvane" appended.
#pragma once

#include <cstdint>
#include <string_view>

#include "PAL/system/GrowArray.h"
#include "host/sys/WinBaseFiles.h"

struct StorageRoot {
    WCHAR path[MAX_PATH];
    // 1 when the folder carries the temporary attribute that marks storage cards.
    std::uint32_t isStorageCard;
};
static_assert(sizeof(StorageRoot) == 524);

// Main memory first when "\My Documents" is a folder, then the cards in the order the root
// folder lists them. False when the memory cannot be had.
bool CollectStorageRoots(GrowArray<StorageRoot>& roots);

// The name of a found entry, never read past its field.
inline std::u16string_view FoundFileName(const WIN32_FIND_DATAW& found)
{
    std::u16string_view field(found.cFileName, MAX_PATH);
    return field.substr(0, field.find(u'\0'));
}
