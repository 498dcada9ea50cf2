// Finding an installed module in the application's database list.
#include "content/sources/InstalledModule.h"

#include "content/databases/DatabaseList.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"

// Looks a module up by creator and type in the host's database list, checks its version, and
// passes open and release requests on to the host's cache. Without a host, lookups report not
// installed, opens give null and releases do nothing.
std::uint16_t FindInstalledModule(std::uint32_t creator, std::uint32_t type, std::uint16_t minVersion,
                                  std::uint16_t maxVersion, DatabaseListEntry* entryOut, std::uint16_t* indexOut)
{
    DatabaseList* list = g_pSourceHost ? g_pSourceHost->GetDatabaseList() : nullptr;
    // Both search pattern and result: the version tested below and the entry handed out are read
    // from it after Find.
    DatabaseListEntry key{};
    key.identity.creator = creator;
    key.identity.type = type;
    std::uint16_t index = 0;
    if (!list || !list->Find(kMatchCreator | kMatchType, &key, &index))
        return kModuleNotInstalled;
    // Both bounds are inclusive: with a range of 2 to 4, version 1 gives 0x9004, 5 gives 0x9005,
    // and 4 passes.
    if (key.version < minVersion)
        return kModuleVersionBelowCatalogue;
    if (key.version > maxVersion)
        return kModuleVersionAboveCatalogue;
    *entryOut = key;
    if (indexOut)
        *indexOut = index;
    return kModuleOpenOk;
}

CContentModule* OpenFromCache(const DatabaseListEntry* entry)
{
    OpenDatabaseCache* cache = g_pSourceHost ? g_pSourceHost->GetOpenDatabases() : nullptr;
    return cache ? cache->Open(entry) : nullptr;
}

void ReleaseToCache(CContentModule* module)
{
    OpenDatabaseCache* cache = g_pSourceHost ? g_pSourceHost->GetOpenDatabases() : nullptr;
    // OpenFromCacheAs passes null here when the open itself failed.
    if (cache && module)
        cache->Release(module);
}
