// The content of the lists and popups of the annotation forms: per entry a key (a category
// index, or a category and an item of the references database) and its text, rebuilt from the
// database on every refresh.
#pragma once

#include <string>
#include <vector>

#include "PAL/system/PalTypes.h"

class LocationRecord;

class EntryList {
public:
    struct Entry {
        u32 key;
        LocationRecord* item;  // points into a database record: valid until the next change
        std::string text;
    };

    void Clear() { m_entries.clear(); }
    void Append(u32 key, const char* text, LocationRecord* item = nullptr)
    {
        m_entries.push_back({key, item, text ? text : ""});
    }
    u16 Count() const { return static_cast<u16>(m_entries.size()); }
    const Entry& operator[](u16 row) const { return m_entries[row]; }
    // The row whose key is that value, −1 when none.
    i16 RowOfKey(u32 key) const
    {
        for (u16 row = 0; row < Count(); ++row)
            if (m_entries[row].key == key)
                return static_cast<i16>(row);
        return -1;
    }

private:
    std::vector<Entry> m_entries;
};
