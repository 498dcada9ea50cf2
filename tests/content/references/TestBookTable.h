// A book table for the tests: books in number order, named "Bk<n>" and "B<n>", with the
// sections a test asks for.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>

#include "content/references/BookTableView.h"

// Builds the raw bytes of a book table, filling section words, order bytes and name slots at the
// offsets the booktable constants give. SetWord and SetOrder change single entries afterwards, and
// data() wraps a pointer to these bytes, so the object must stay alive while its BookTable is in
// use.
struct TestBookTable {
    std::array<u8, booktable::kSize> bytes{};

    explicit TestBookTable(bool section0 = true, bool section1 = true, bool section2 = true, u16 variant = 0)
    {
        SetWord(0, variant);
        SetWord(booktable::kSectionWordsOffset, section0 ? 1 : 0);
        // A present section's word is its first verse index plus 1, here 23145 + 1, and 0 means
        // missing.
        SetWord(booktable::kSectionWordsOffset + 2, section1 ? 23146 : 0);
        SetWord(booktable::kSectionWordsOffset + 4, section2 ? 31105 : 0);
        for (u16 book = 0; book < booktable::kEntryCount; ++book) {
            bytes[booktable::kEntriesOffset + 4 * book] = book < 85 ? static_cast<u8>(book) : booktable::kNotShown;
            if (book < 85) {
                std::snprintf(reinterpret_cast<char*>(&bytes[booktable::kFullNamesOffset + 25 * book]), 25, "Bk%u", book);
                std::snprintf(reinterpret_cast<char*>(&bytes[booktable::kShortNamesOffset + 5 * book]), 5, "B%u", book);
            }
        }
    }
    void SetWord(u32 offset, u16 value) { std::memcpy(&bytes[offset], &value, 2); }
    void SetOrder(u16 book, u8 order) { bytes[booktable::kEntriesOffset + 4 * book] = order; }
    BookTable data() const { return BookTable(bytes.data()); }
};
