// The catalogue's row for a database's creator and type in one form for every module kind:
// what the module builder needs to write a database the reader will accept.
#pragma once

#include <cstdint>

class BookInfoTables;

struct CatalogueRow {
    char title[32];  // the display name, NUL-terminated
    char shortName[8];
    std::uint16_t minVersion;
    std::uint16_t maxVersion;
};

// False when no table of the creator's module kind has the type (a commentary group head
// included: it names no database). A Bible's cross-reference companion gives the companion range.
bool FindCatalogueRow(const BookInfoTables& tables, std::uint32_t creator, std::uint32_t type, CatalogueRow* out);
