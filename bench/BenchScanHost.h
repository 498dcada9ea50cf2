// The scan's view of the reader for the benches that scan a device: both sibling programs
// installed, and a database list and catalogue of the bench's own.
#pragma once

#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "content/databases/DatabaseScanHost.h"

class BenchScanHost final : public CDatabaseScanHost {
public:
    bool IsConcordanceInstalled() const override { return true; }
    bool IsExplorerInstalled() const override { return true; }
    DatabaseList* GetDatabaseList() override { return &list; }
    const BookInfoTables* GetCatalogue() const override { return &catalogue; }

    DatabaseList list;
    BookInfoTables catalogue;
};
