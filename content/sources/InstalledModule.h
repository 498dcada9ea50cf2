// The database-list entry of an installed module, checked against the version range its
// catalogue record allows: the first steps every source takes before it opens a module.
#pragma once

#include <cstdint>

struct DatabaseListEntry;

// 0 with the entry (and its list index) filled in, or the ModuleOpenStatus of the failure:
// not installed, or a version below the minimum or above the maximum.
std::uint16_t FindInstalledModule(std::uint32_t creator, std::uint32_t type, std::uint16_t minVersion,
                                  std::uint16_t maxVersion, DatabaseListEntry* entryOut, std::uint16_t* indexOut);
