// Creation, copy, validation and comparison of location records.
#include "content/references/LocationRecord.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/CurrentVerseSource.h"

// Builds, copies, checks and orders location records, each one contiguous block with its size word
// at both ends. Create and Clone take their blocks from MemBlockNew, and Free gives them back. The
// accessors check nothing, so bytes from elsewhere must pass IsValid or IsWellFormed before
// Compare or Clone sees them. Compare asks this pointer's object for a verse when one side is
// null.
CCurrentVerseSource* g_pCurrentVerseSource = nullptr;

namespace {

constexpr u32 kTrailerSize = 2;
constexpr u32 kLargestSize = 0xFFFE;

u16 ReadWord(const u8* p)
{
    u16 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void WriteWord(u8* p, u16 value) { std::memcpy(p, &value, sizeof value); }

// Compares instead of subtracting, since an unsigned difference would wrap when left is the
// smaller.
int Order(u32 left, u32 right) { return left < right ? -1 : left > right ? 1 : 0; }

u16 CurrentVerse() { return g_pCurrentVerseSource ? g_pCurrentVerseSource->GetCurrentVerse() : 0xFFFF; }

}  // namespace

u16 LocationRecord::SizeFor(u32 dataLength, u32 textLength)
{
    // The 12 is 8 header bytes, the NUL, 2 trailer bytes and 1 for rounding up. Data 8 and text 2
    // give 22, one of them a pad byte; text 3 gives 23, cut to 22 with no pad.
    u32 size = (dataLength + textLength + kMinimumSize) & ~1u;
    return size > kLargestSize ? 0 : static_cast<u16>(size);
}

LocationRecordHeader LocationRecord::Header() const
{
    LocationRecordHeader header;
    std::memcpy(&header, this, sizeof header);
    return header;
}

BookmarkRange LocationRecord::Range() const
{
    BookmarkRange range{};
    // Data shorter than 8 bytes leaves the remaining fields zero, and the copy never runs into the
    // text.
    std::memcpy(&range, Data(), DataLength() < sizeof range ? DataLength() : sizeof range);
    return range;
}

LocationRecord* LocationRecord::Create(u16 kind, u16 value, u16 dataLength, const void* data, const char* text)
{
    u32 textLength = text ? static_cast<u32>(std::strlen(text)) : 0;
    u16 size = SizeFor(dataLength, textLength);
    if (size == 0)
        return nullptr;
    auto* bytes = static_cast<u8*>(MemBlockNew(size));
    if (!bytes)
        return nullptr;
    LocationRecordHeader header{size, kind, value, dataLength};
    std::memcpy(bytes, &header, sizeof header);
    u8* at = bytes + sizeof header;
    if (data)
        std::memcpy(at, data, dataLength);
    at += dataLength;
    if (textLength)
        std::memcpy(at, text, textLength);
    at[textLength] = 0;
    WriteWord(bytes + size - kTrailerSize, size);
    return reinterpret_cast<LocationRecord*>(bytes);
}

LocationRecord* LocationRecord::Clone(const LocationRecord* record)
{
    u16 size = record->Size();
    auto* bytes = static_cast<u8*>(MemBlockNew(size));
    if (!bytes)
        return nullptr;
    std::memcpy(bytes, record, size);
    return reinterpret_cast<LocationRecord*>(bytes);
}

void LocationRecord::Free(LocationRecord* record) { MemBlockFree(record); }

bool LocationRecord::IsValid(const void* p, u32 available)
{
    return p && reinterpret_cast<std::uintptr_t>(p) % 2 == 0 && IsWellFormed(p, available);
}

bool LocationRecord::IsWellFormed(const void* p, u32 available)
{
    if (!p || available < kMinimumSize)
        return false;
    const auto* bytes = static_cast<const u8*>(p);
    u16 size = ReadWord(bytes);
    // The order matters: the size is held against `available` before it is used to reach the
    // trailer.
    if (size < kMinimumSize || size % 2 != 0 || size > available || ReadWord(bytes + size - kTrailerSize) != size)
        return false;
    u16 dataLength = ReadWord(bytes + 6);
    // The 10 is header plus trailer. A data length of exactly size - 10 passes here but leaves no
    // room for a NUL, which the text < end test then catches.
    if (dataLength > size - 10)
        return false;
    const u8* text = bytes + sizeof(LocationRecordHeader) + dataLength;
    const u8* end = bytes + size - kTrailerSize;
    const void* nul = text < end ? std::memchr(text, 0, static_cast<std::size_t>(end - text)) : nullptr;
    if (!nul)
        return false;
    u32 textLength = static_cast<u32>(static_cast<const u8*>(nul) - text);
    // Recomputing the size rejects slack between the NUL and the trailer: data 8 and text 3 need
    // 22, so a record claiming 24 fails.
    return SizeFor(dataLength, textLength) == size;
}

int LocationRecord::Compare(const LocationRecord* a, const LocationRecord* b)
{
    if (a == b)
        return 0;
    if (!a || !b) {
        u16 left = a ? a->Value() : CurrentVerse();
        u16 right = b ? b->Value() : CurrentVerse();
        return Order(left, right);
    }
    bool rangeA = a->Kind() == kLocationTextRange;
    bool rangeB = b->Kind() == kLocationTextRange;
    if (rangeA && rangeB) {
        BookmarkRange ra = a->Range(), rb = b->Range();
        if (int order = Order(ra.startVerse, rb.startVerse))
            return order;
        if (int order = Order(ra.startOffset, rb.startOffset))
            return order;
        if (int order = Order(ra.endVerse, rb.endVerse))
            return order;
        // Ranges with the same start are ordered by their end, so the shorter one comes first.
        return Order(ra.endOffset, rb.endOffset);
    }
    if (!rangeA && !rangeB)
        return Order(a->Value(), b->Value());
    // A range against a single verse: the earlier start first; at the same verse a one-verse
    // range comes first and a longer one after, on whichever side it stands.
    const LocationRecord* range = rangeA ? a : b;
    const LocationRecord* single = rangeA ? b : a;
    BookmarkRange r = range->Range();
    int rangeFirst;
    if (r.startVerse != single->Value())
        rangeFirst = r.startVerse < single->Value() ? -1 : 1;
    else
        return r.endVerse == single->Value() ? -1 : 1;
    // rangeFirst is seen from the range's side, so it changes sign when the range is b: a single
    // verse 12 against a range starting at 10 gives 1.
    return rangeA ? rangeFirst : -rangeFirst;
}
