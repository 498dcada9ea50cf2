// Packed reference units and lists.
#include "content/references/PackedReference.h"

#include "PAL/system/MemBlock.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/Versification.h"

namespace {

// Reads, writes, measures and parses lists of 3-byte units. No length is stored: PackedListLength
// and ReferenceLength step on until a kind byte ends the walk, so they need a terminated list.
// CheckedPackedListLength walks within a given size instead and suits lists whose end is not yet
// known to be there. ParseReferenceTokens builds a list from text in a new block.
constexpr u32 kTokenSize = 4;
constexpr char kTokenListEnd = '.';

bool EndsListAlone(u8 kind) { return kind == kListEnd || kind == kWholeChapter || kind == kIntroduction; }

void WriteUnit(u8* dst, u16 verse, u8 kind)
{
    WriteVerseIndex(verse, dst);
    dst[2] = kind;
}

}  // namespace

u16 ReadVerseIndex(const u8* unit) { return static_cast<u16>(unit[0] | unit[1] << 8); }

void WriteVerseIndex(u16 verse, u8* dst)
{
    dst[0] = static_cast<u8>(verse);
    dst[1] = static_cast<u8>(verse >> 8);
}

void WriteChapterUnit(u8* dst, u16 verse) { WriteUnit(dst, verse, kWholeChapter); }
void WriteEndUnit(u8* dst, u16 verse) { WriteUnit(dst, verse, kListEnd); }
void WriteEmptyList(u8* dst) { WriteUnit(dst, 0xFFFF, kListEnd); }
bool IsIntroUnit(const u8* unit) { return UnitKind(unit) == kIntroduction; }
bool IsEmptyList(const u8* list) { return ReadVerseIndex(list) == 0xFFFF && UnitKind(list) == kListEnd; }

u32 PackedListLength(const u8* list)
{
    if (EndsListAlone(UnitKind(list)))
        return kUnitSize;
    u32 length = kUnitSize;
    // Tests the last unit already counted, so the end unit is part of the length.
    while (UnitKind(list + length - kUnitSize) != kListEnd)
        length += kUnitSize;
    return length;
}

u32 ReferenceLength(const u8* unit)
{
    if (EndsListAlone(UnitKind(unit)))
        return kUnitSize;
    u32 length = kUnitSize;
    for (u8 kind = UnitKind(unit); kind != kListEnd && kind != kReferenceEnd; kind = UnitKind(unit + length - kUnitSize))
        length += kUnitSize;
    return length;
}

bool IsPackedReferenceBlock(const void* block)
{
    if (!block)
        return false;
    u32 size = MemBlockSize(block);
    return size != 0 && size % kUnitSize == 0;
}

u32 CheckedPackedListLength(const u8* list, u32 size)
{
    if (!list || size < kUnitSize)
        return 0;
    // Must come before the verse check in the loop, because the empty list carries 0xFFFF, which
    // names no verse.
    if (IsEmptyList(list))
        return kUnitSize;
    for (u32 at = 0; at + kUnitSize <= size; at += kUnitSize) {
        const u8* unit = list + at;
        u8 kind = UnitKind(unit);
        if (ReadVerseIndex(unit) >= kVerseCount)
            return 0;
        if (at == 0 && EndsListAlone(kind))
            return kUnitSize;
        if (kind == kListEnd)
            return at + kUnitSize;
        if (kind == kWholeChapter || kind == kIntroduction)
            return 0;  // a whole-list unit inside a longer list
        // The size test comes first so that the range's end unit is read only if it lies inside.
        // Equal ends pass; the end verse itself is checked on the next turn.
        if (kind == kRange && (at + 2 * kUnitSize > size || ReadVerseIndex(unit + kUnitSize) < ReadVerseIndex(unit)))
            return 0;
    }
    // The bytes ran out before an end unit.
    return 0;
}

u8* ParseReferenceTokens(const char* text)
{
    u32 tokens = 0;
    for (;;) {
        // The four characters are tested in order, so nothing after the text's NUL is read.
        const char* token = text + kTokenSize * tokens;
        for (u32 i = 0; i < kTokenSize; ++i)
            if (token[i] == '\0')
                return nullptr;
        ++tokens;
        if (token[kTokenSize - 1] == kTokenListEnd)
            break;
    }
    auto* list = static_cast<u8*>(MemBlockNew(kUnitSize * tokens));
    if (!list)
        return nullptr;
    for (u32 t = 0; t < tokens; ++t) {
        const char* token = text + kTokenSize * t;
        // The last token's '.' is stored as kListEnd; other kind characters are kept as they are.
        // "abc;" becomes verse 0 * 2704 + 1 * 52 + 2 = 54 with kind ';'.
        u8 kind = t + 1 == tokens ? u8(kListEnd) : static_cast<u8>(token[kTokenSize - 1]);
        WriteUnit(list + kUnitSize * t, DecodeBase52(reinterpret_cast<const u8*>(token)), kind);
    }
    return list;
}
