// The steps every source takes to open a module: its database-list entry, checked against
// the version range of its catalogue record, opened through the open-database cache as the
// kind the source reads.
#pragma once

#include <cstdint>

#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/sources/ModuleOpenStatus.h"

class CContentModule;

// 0 with the entry (and its list index) filled in, or the ModuleOpenStatus of the failure:
// not installed, or a version below the minimum or above the maximum.
std::uint16_t FindInstalledModule(std::uint32_t creator, std::uint32_t type, std::uint16_t minVersion,
                                  std::uint16_t maxVersion, DatabaseListEntry* entryOut, std::uint16_t* indexOut);

// One reference from the application's cache; null without one.
CContentModule* OpenFromCache(const DatabaseListEntry* entry);
void ReleaseToCache(CContentModule* module);

// The cache's module when it is of the kind asked for; one of another kind is handed back.
template <typename Module>
Module* OpenFromCacheAs(const DatabaseListEntry* entry)
{
    CContentModule* module = OpenFromCache(entry);
    if (auto* wanted = dynamic_cast<Module*>(module))
        return wanted;
    ReleaseToCache(module);
    return nullptr;
}

// The whole road for a module of one catalogue record (null: the type is not catalogued).
template <typename Module>
std::uint16_t OpenCataloguedModule(std::uint32_t creator, std::uint32_t type, const BookInfo* info, Module** out)
{
    if (!info)
        return kModuleNotInCatalogue;
    DatabaseListEntry entry;
    const std::uint16_t status = FindInstalledModule(creator, type, info->minVersion, info->maxVersion, &entry, nullptr);
    if (status != kModuleOpenOk)
        return status;
    Module* module = OpenFromCacheAs<Module>(&entry);
    if (!module)
        return kModuleOpenFailed;
    *out = module;
    return kModuleOpenOk;
}
