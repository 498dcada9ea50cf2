// How a tap finds the link, marker or hit under it among the records a formatter kept while
// its text was laid out.
#pragma once

#include "PAL/system/GrowArray.h"

// The first record covering the offset. Records lie in ascending order of textPos; the scan
// stops at the first that begins after the offset, and a record's end counts as inside, so
// that a tap on the byte just after it still takes it. lowerBy moves each record's start
// down first. Null when none covers it.
template <typename Record>
const Record* FindCovering(const GrowArray<Record>& records, u16 offset, u16 lowerBy = 0)
{
    for (const Record& record : records) {
        const int start = int(record.textPos) - lowerBy;
        if (start > offset)
            return nullptr;
        if (offset <= start + int(record.length))
            return &record;
    }
    return nullptr;
}
