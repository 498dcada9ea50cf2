// The identity by which a database is found and opened again: creator, type, card and the
// data manager's path of its file. Stored as the first bytes of every database list entry.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
struct DatabaseIdentity {
    std::uint32_t creator;  // 0 = none
    std::uint32_t type;     // 0 = none
    std::uint16_t card;     // only 0 can be opened
    char path[256];         // NUL-terminated; empty = open by type and creator
};
#pragma pack(pop)
static_assert(sizeof(DatabaseIdentity) == 266);
static_assert(offsetof(DatabaseIdentity, type) == 4 && offsetof(DatabaseIdentity, card) == 8 &&
              offsetof(DatabaseIdentity, path) == 10);

// Copies a path into the identity when it fits with its NUL; false (identity unchanged) when
// it does not, since a cut path would name another file.
bool SetIdentityPath(DatabaseIdentity* identity, const char* path);
