// What the concordance form hears: preference changes in the concordance mode and the
// running count of a search.
#pragma once

#include "PAL/system/PalTypes.h"

struct ReaderPrefs;

class CSearchListener {
public:
    virtual void OnPrefsChanged(const ReaderPrefs* now, const ReaderPrefs* before) = 0;
    virtual void OnMatchCount(u16 count, bool final) = 0;

protected:
    ~CSearchListener() = default;
};
