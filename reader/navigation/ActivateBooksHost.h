// What Activate Books needs of the application beyond the context's preferences, input panel
// and catalogue: the display preferences and product mode, the database list and its scanner,
// the open modules it closes before a rescan, and the selection it compares, saves and hands
// back to be applied.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/sources/SourceHost.h"
#include "study/ReaderContext.h"

class DatabaseList;
class DatabaseScanner;
class OpenDatabaseCache;
struct DisplayPrefs;
struct SelectionRecord;

class CActivateBooksHost : public virtual CReaderContext {
public:
    virtual const DisplayPrefs& GetDisplayPrefs() const = 0;
    virtual ProductMode GetProductMode() const = 0;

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
