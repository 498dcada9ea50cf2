// A place the reader can show, as a self-delimiting record: u16 size, kind, value and data
// length, the data, a NUL-terminated text, a pad byte when needed and the size again.
#pragma once

#include "PAL/system/PalTypes.h"

enum LocationKind : u16 {
    kLocationBiblePosition = 1,
    kLocationTappedVerse = 2,
    kLocationCommentary = 3,
    kLocationRibbon = 10,
    kLocationIntroduction = 14,
    kLocationTextRange = 22,
    kLocationBookmarkTapPosition = 24,
};

// The 8 data bytes of a kind-22 record: a stretch of text from a verse and character offset
// to another.
struct BookmarkRange {
    u16 startVerse;
    u16 startOffset;
    u16 endVerse;
    u16 endOffset;
};
static_assert(sizeof(BookmarkRange) == 8);

// The record's fixed words; the data, the text and the trailer follow.
struct LocationRecordHeader {
    u16 size;
    u16 kind;
    u16 value;
    u16 dataLength;
};
static_assert(sizeof(LocationRecordHeader) == 8);

// Records are handled through pointers to their first byte (the size word); the accessors
// read unaligned and trust their record, which IsValid checks when it comes from outside.
class LocationRecord {
public:
    static constexpr u16 kMinimumSize = 12;

    // A new record in a size-prefixed block (the block's count is the record size); null
    // when memory runs out or the record would exceed 65534 bytes. Null data is zero-filled;
    // null text is the empty text.
    static LocationRecord* Create(u16 kind, u16 value, u16 dataLength, const void* data, const char* text);
    static LocationRecord* Clone(const LocationRecord* record);
    static void Free(LocationRecord* record);

    // The size a record of these lengths has: (data + text + 12) made even downwards.
    static u16 SizeFor(u32 dataLength, u32 textLength);

    // Whether the `available` bytes at p hold a whole, consistent record: even address, size
    // at least 12, even, within the bytes and repeated in the trailer, the data within it and
    // the text's NUL inside it, the size matching the two lengths.
    static bool IsValid(const void* p, u32 available);
    // The same checks but the address: stored records may lie at any address of a mapped file,
    // and the accessors read them unaligned.
    static bool IsWellFormed(const void* p, u32 available);

    // Orders bookmark and highlight items by their place in the text; a null side stands for
    // the application's current verse.
    static int Compare(const LocationRecord* a, const LocationRecord* b);

    u16 Size() const { return Header().size; }
    u16 Kind() const { return Header().kind; }
    u16 Value() const { return Header().value; }
    u16 DataLength() const { return Header().dataLength; }
    const u8* Data() const { return Bytes() + sizeof(LocationRecordHeader); }
    u8* Data() { return Bytes() + sizeof(LocationRecordHeader); }
    const char* Text() const { return reinterpret_cast<const char*>(Data() + DataLength()); }
    // The range of a kind-22 record.
    BookmarkRange Range() const;

private:
    LocationRecord() = default;
    LocationRecordHeader Header() const;
    const u8* Bytes() const { return reinterpret_cast<const u8*>(this); }
    u8* Bytes() { return reinterpret_cast<u8*>(this); }
};
