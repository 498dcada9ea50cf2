// Packed reference lists: 3-byte units {u16 verse index, low byte first; kind byte}, their
// lengths, the units the system writes, the base-52 token form of module articles, and the
// check that a list from outside keeps within its bytes.
#pragma once

#include "PAL/system/PalTypes.h"

constexpr u32 kUnitSize = 3;

enum PackedUnitKind : u8 {
    kListEnd = 0,
    kReferenceEnd = ';',
    kRange = '-',
    kWholeChapter = 'C',
    kIntroduction = 'I',
};

u16 ReadVerseIndex(const u8* unit);
void WriteVerseIndex(u16 verse, u8* dst);
inline u8 UnitKind(const u8* unit) { return unit[2]; }
void WriteChapterUnit(u8* dst, u16 verse);
void WriteEndUnit(u8* dst, u16 verse);
void WriteEmptyList(u8* dst);
bool IsIntroUnit(const u8* unit);
bool IsEmptyList(const u8* list);

// Bytes of the whole list (its ';' units do not end it).
u32 PackedListLength(const u8* list);
// Bytes of the reference that starts at unit.
u32 ReferenceLength(const u8* unit);
// A size-prefixed block recognised as a list: non-null, its size non-zero and a multiple of 3.
bool IsPackedReferenceBlock(const void* block);

// For lists read from modules and stored records: the list's length when it ends within
// `size` bytes, names only valid verses (or is the empty list) and runs its ranges upwards;
// else 0. Lists that pass are safe for every operation of the reference formatter.
u32 CheckedPackedListLength(const u8* list, u32 size);

// The list of a run of 4-character base-52 tokens ended by the token whose kind is '.'; null
// when the text ends before that token or memory runs out. The caller frees the block.
u8* ParseReferenceTokens(const char* text);
