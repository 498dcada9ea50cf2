// The reader's side of the open-database cache and the sources in tests: a device root with
// the catalogue, a database list, drawing services and a cache, and small modules to install.
#pragma once

#include <memory>
#include <string>

#include "BibleFixture.h"
#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/sources/SourceHost.h"
#include "host/win/WinTypes.h"

class CUiServices;

class TestSourceHost : public CSourceHost {
public:
    CUiServices* GetUiServices() override { return ui; }
    const BookInfoTables* GetCatalogue() const override { return &catalogue; }
    DatabaseList* GetDatabaseList() override { return &list; }
    OpenDatabaseCache* GetOpenDatabases() override { return cache.get(); }
    ProductMode GetProductMode() const override { return mode; }

    CUiServices* ui = nullptr;
    BookInfoTables catalogue;
    DatabaseList list;
    std::unique_ptr<OpenDatabaseCache> cache = std::make_unique<OpenDatabaseCache>();
    ProductMode mode = kProductReader;
};

class SourceFixture : public BibleFixture {
protected:
    static constexpr std::uint32_t kReader = 0x56414461;  // 'VADa'

    void SetUp() override;
    void TearDown() override;

    // The small Bible of that type and version, with the given records after its own.
    static PdbContents Bible(std::uint32_t type, std::uint16_t version, const std::vector<ByteString>& extra = {});
    // A cross-reference module with one verse entry, its list and address table.
    static PdbContents CrossReferences(std::uint32_t type, std::uint16_t version);
    // An explorer module titled "Topics" with one topic, ALPHA, and its one reference list.
    static PdbContents Explorer(std::uint32_t type, std::uint16_t version);
    // Writes the file into the database folder and enters it in the database list.
    DatabaseListEntry Install(const std::string& fileName, const PdbContents& contents);
    // The list entry of a database file, not entered anywhere.
    DatabaseListEntry EntryFor(const std::string& fileName, const PdbContents& contents);
    void EmptyList();

    TestSourceHost m_host;
    HWND m_bitmap = HWND();
};
