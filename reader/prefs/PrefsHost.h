// What the preference commands need of the reader application beyond the context (whose
// input-panel watcher also decides the toolbar choices): the spreading of a change made to the
// live record. The application implements it.
#pragma once

#include "study/ReaderContext.h"

class CPrefsHost : public virtual CReaderContext {
public:
    // Tells every part what differs between the two records.
    virtual void ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before) = 0;

protected:
    ~CPrefsHost() = default;
};
