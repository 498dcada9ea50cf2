// One record of the database list: a database's identity, its version and the style variant
// of its first style sheet, stored byte for byte in native (little-endian) order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "content/databases/DatabaseIdentity.h"

#pragma pack(push, 2)
struct DatabaseListEntry {
    DatabaseIdentity identity;
    std::uint16_t version;
    std::uint32_t reserved;
    std::uint16_t styleVariant;  // 0 = not yet known
};
#pragma pack(pop)
static_assert(sizeof(DatabaseListEntry) == 274);
static_assert(offsetof(DatabaseListEntry, version) == 266 && offsetof(DatabaseListEntry, reserved) == 268 &&
              offsetof(DatabaseListEntry, styleVariant) == 272);

// The fields DatabaseList::Find compares.
enum DatabaseListMatch : std::uint32_t {
    kMatchCreator = 1,
    kMatchType = 2,
    kMatchCard = 4,
    kMatchPath = 8,  // without regard to case
    kMatchVersion = 16,
};
