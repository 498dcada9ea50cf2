// Which verses of a chapter have notes, read from the notes database once for the chapter and
// again only after the notes changed, so that marking a chapter's verses asks the database
// once and not once per verse.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"

class CNotedVerses {
public:
    // Whether the verse has a note; first..last is the range (the chapter) it lies in, read
    // whole when the verse lies outside the range read last.
    bool Has(u16 verse, u16 first, u16 last);

private:
    u16 m_first = 1;
    u16 m_last = 0;  // nothing read yet
    u32 m_changeCount = 0;
    GrowArray<u16> m_verses{32};  // ascending
};
