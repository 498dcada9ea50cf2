// What the concordance form hears: preference changes in the concordance mode, the running
// count of a search, and the modules of a selection closing and the next one open.
#pragma once

#include "PAL/system/PalTypes.h"

struct ReaderPrefs;

class CSearchListener {
public:
    virtual void OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs* before) = 0;
    virtual void OnMatchCount(u16 count, bool final) = 0;
    // Nothing taken from the open modules may be kept past this call.
    virtual void OnDatabasesClosing() = 0;
    virtual void OnSelectionApplied() = 0;

protected:
    ~CSearchListener() = default;
};
