// Read access to a text's book table (3324 bytes, its five words already in native order):
// the section words, the display order of each book and the book names.
#pragma once

#include <cstring>

#include "PAL/system/PalTypes.h"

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

inline u16 Word(const u8* table, u32 offset)
{
    u16 value;
    std::memcpy(&value, table + offset, sizeof value);
    return value;
}

// Word 0: the text variant.
inline u16 TextVariant(const u8* table) { return Word(table, 0); }
// The first string of section s; 0 when the text lacks that section.
inline u16 SectionFirstString(const u8* table, u16 section) { return Word(table, kSectionWordsOffset + 2 * section); }
inline u8 DisplayOrder(const u8* table, u16 book) { return table[kEntriesOffset + 4 * book]; }
// A name field, NUL-terminated within its width unless the field is full.
inline const char* FullName(const u8* table, u16 book)
{
    return reinterpret_cast<const char*>(table + kFullNamesOffset + kFullNameWidth * book);
}
inline const char* ShortName(const u8* table, u16 book)
{
    return reinterpret_cast<const char*>(table + kShortNamesOffset + kShortNameWidth * book);
}
// The names as texts: a full field has no NUL of its own, so copies stop at the width.
inline void CopyShortName(const u8* table, u16 book, char (&out)[kShortNameWidth + 1])
{
    std::memcpy(out, ShortName(table, book), kShortNameWidth);
    out[kShortNameWidth] = 0;
}
inline void CopyFullName(const u8* table, u16 book, char (&out)[kFullNameWidth + 1])
{
    std::memcpy(out, FullName(table, book), kFullNameWidth);
    out[kFullNameWidth] = 0;
}
// The book's group, 0 to 9 as the group colours are; a larger stored byte is taken as 9.
constexpr u8 kLastGroup = 9;
inline u8 Group(const u8* table, u16 book)
{
    const u8 group = table[kEntriesOffset + 4 * book + 2];
    return group > kLastGroup ? kLastGroup : group;
}

}  // namespace booktable
