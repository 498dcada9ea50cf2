// What the location record needs of the reader application: the verse of the current
// history item, which stands in for a missing side when records are compared.
#pragma once

#include "PAL/system/PalTypes.h"

class CCurrentVerseSource {
public:
    virtual ~CCurrentVerseSource() = default;
    // The current history item's verse index, or 0xFFFF when it names no verse.
    virtual u16 GetCurrentVerse() const = 0;
};

// Set by the application while it runs; null gives 0xFFFF.
extern CCurrentVerseSource* g_pCurrentVerseSource;
