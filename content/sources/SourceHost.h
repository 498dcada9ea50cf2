// What the open-database cache and the sources need of the reader application: its drawing
// services, catalogue, database list, open-database cache and product mode. The
// application implements it.
#pragma once

#include <cstdint>

class BookInfoTables;
class CUiServices;
class DatabaseList;
class OpenDatabaseCache;

enum ProductMode : std::uint32_t {
    kProductReader = 0,
    kProductConcordance = 1,
    kProductExplorer = 2,
};

class CSourceHost {
public:
    virtual ~CSourceHost() = default;
    // Each null when the application has none.
    virtual CUiServices* GetUiServices() = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;
    virtual DatabaseList* GetDatabaseList() = 0;
    virtual OpenDatabaseCache* GetOpenDatabases() = 0;
    virtual ProductMode GetProductMode() const = 0;
};

// Set by the application while it runs; without it the cache registers no fonts or style
// sheets, and the sources open nothing.
extern CSourceHost* g_pSourceHost;
