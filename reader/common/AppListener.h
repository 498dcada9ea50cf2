// What the open forms hear from the application: preference, location and verse changes,
// notes and marks, the reading state, the applied selection, the closing of the modules
// and the tap mode. A form joins when it opens and leaves when it closes.
#pragma once

#include "PAL/system/PalTypes.h"

class LocationRecord;
struct ReaderPrefs;

class CAppListener {
public:
    virtual void OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs* before) = 0;
    virtual void OnLocation(const LocationRecord* record) = 0;
    virtual void OnVerse(u16 verse) = 0;
    virtual void OnNotesChanged() = 0;
    virtual void OnReadingState(u32 now, u32 before) = 0;
    virtual void OnSelectionApplied() = 0;
    virtual void OnDatabasesClosing() = 0;
    // The listener reads the new mode from the application.
    virtual void OnTapMode() = 0;
    virtual void OnMarksChanged() = 0;

protected:
    ~CAppListener() = default;
};
