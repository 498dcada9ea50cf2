// Read access to a text's book table (3324 bytes, its five words already in native order):
// the section words, the display order of each book and the book names.
#pragma once

#include <cstring>

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

namespace booktable {

constexpr u32 kSize = 3324;
constexpr u32 kSectionWordsOffset = 4;
constexpr u32 kFullNamesOffset = 10;
constexpr u32 kFullNameWidth = 25;
constexpr u32 kShortNamesOffset = 2485;
constexpr u32 kShortNameWidth = 5;
constexpr u32 kEntriesOffset = 2980;
constexpr u32 kEntryCount = 86;
constexpr u8 kNotShown = 255;

constexpr u8 kLastGroup = 9;  // the group colours run 0 to 9

}  // namespace booktable

// A text's book table, or none: passed by value where its bytes were passed as a pointer, so a
// pointer to other bytes no longer stands in for it.
class BookTable {
public:
    BookTable() = default;
    explicit BookTable(const u8* bytes) : m_bytes(bytes) {}

    explicit operator bool() const { return m_bytes != nullptr; }
    bool operator==(const BookTable&) const = default;
    const u8* Bytes() const { return m_bytes; }

    // Word 0: the text variant.
    u16 TextVariant() const { return Word(0); }
    // The first string of section s; 0 when the text lacks that section.
    u16 SectionFirstString(u16 section) const { return Word(booktable::kSectionWordsOffset + 2 * section); }
    u8 DisplayOrder(u16 book) const { return m_bytes[booktable::kEntriesOffset + 4 * book]; }
    // The section the book stands in, as stored: a reader checks it against the sections it knows.
    u8 Section(u16 book) const { return m_bytes[booktable::kEntriesOffset + 4 * book + 1]; }
    // A name field, NUL-terminated within its width unless the field is full.
    const char* FullName(u16 book) const
    {
        return reinterpret_cast<const char*>(m_bytes + booktable::kFullNamesOffset + booktable::kFullNameWidth * book);
    }
    const char* ShortName(u16 book) const
    {
        return reinterpret_cast<const char*>(m_bytes + booktable::kShortNamesOffset + booktable::kShortNameWidth * book);
    }
    // The names as texts: a full field has no NUL of its own, so copies stop at the width.
    void CopyShortName(u16 book, char (&out)[booktable::kShortNameWidth + 1]) const
    {
        std::memcpy(out, ShortName(book), booktable::kShortNameWidth);
        out[booktable::kShortNameWidth] = 0;
    }
    void CopyFullName(u16 book, char (&out)[booktable::kFullNameWidth + 1]) const
    {
        std::memcpy(out, FullName(book), booktable::kFullNameWidth);
        out[booktable::kFullNameWidth] = 0;
    }
    // The book's group, 0 to 9 as the group colours are; a larger stored byte is taken as 9.
    u8 Group(u16 book) const
    {
        const u8 group = m_bytes[booktable::kEntriesOffset + 4 * book + 2];
        return group > booktable::kLastGroup ? booktable::kLastGroup : group;
    }

    // A word of the table's head (its first five words), in native order.
    u16 Word(u32 offset) const
    {
        u16 value;
        std::memcpy(&value, m_bytes + offset, sizeof value);
        return value;
    }

private:
    const u8* m_bytes = nullptr;
};
