// What Activate Books needs of the application: the preferences and input panel, the
// catalogue, the database list and its scanner, the open modules it closes before a rescan,
// and the selection it compares, saves and hands back to be applied.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/sources/SourceHost.h"

class BookInfoTables;
class CInputPanelWatcher;
class DatabaseList;
class DatabaseScanner;
class OpenDatabaseCache;
struct DisplayPrefs;
struct ReaderPrefs;
struct SelectionRecord;

class CActivateBooksHost {
public:
    virtual ReaderPrefs& Prefs() = 0;
    virtual const DisplayPrefs& GetDisplayPrefs() const = 0;
    // Null when the panel cannot be watched.
    virtual CInputPanelWatcher* InputPanelWatcher() const = 0;
    virtual ProductMode GetProductMode() const = 0;

    virtual const BookInfoTables* GetCatalogue() const = 0;
    virtual DatabaseList* GetDatabaseList() = 0;
    virtual DatabaseScanner& Scanner() = 0;
    virtual OpenDatabaseCache* GetOpenDatabases() = 0;
    virtual void CloseAllDatabases() = 0;

    virtual void SaveSelection(SelectionRecord* record, bool all) = 0;
    virtual bool SelectionDiffers(const SelectionRecord* a, const SelectionRecord* b, bool all) const = 0;
    // A copy of the record is applied once the current event is handled.
    virtual void PostApplySelection(const SelectionRecord* record) = 0;

protected:
    ~CActivateBooksHost() = default;
};
