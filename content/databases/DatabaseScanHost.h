// What the database scan needs of the reader application: whether its sibling programs are
// installed, and the database list and catalogue it keeps. The application implements it.
#pragma once

class BookInfoTables;
class DatabaseList;

class CDatabaseScanHost {
public:
    virtual ~CDatabaseScanHost() = default;
    virtual bool IsConcordanceInstalled() const = 0;
    virtual bool IsExplorerInstalled() const = 0;
    // The open database list; null when there is none.
    virtual DatabaseList* GetDatabaseList() = 0;
    virtual const BookInfoTables* GetCatalogue() const = 0;
};

// Set by the application while it runs; without it a scan enters nothing.
extern CDatabaseScanHost* g_pDatabaseScanHost;
