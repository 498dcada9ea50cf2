// The merge walks over verse lists.
#include "study/concordance/VerseList.h"

#include <algorithm>
#include <cstdint>

namespace {

VerseList NewVerseList(u32 n) { return static_cast<VerseList>(MemBlockNew(2 * n)); }

}  // namespace

void ShrinkVerseList(VerseList* a, u32 n)
{
    if (!*a)
        return;
    if (n == 0) {
        MemBlockFree(*a);
        *a = nullptr;
        return;
    }
    if (n < VerseCount(*a))
        MemBlockSetSize(*a, 2 * n);
}

void IntersectVerseLists(VerseList* a, const VerseIndex* b)
{
    const u32 na = VerseCount(*a), nb = VerseCount(b);
    u32 i = 0, j = 0, kept = 0;
    // A list much longer than the other is searched, not walked.
    const bool search = nb / 8 > na;
    // Both lists ascend, so the smaller head cannot occur in the other list and is skipped. kept
    // never passes i, so writing in place overwrites only verses already read.
    while (i < na && j < nb) {
        if ((*a)[i] < b[j]) {
            ++i;
        } else if (b[j] < (*a)[i]) {
            // With 100 verses in a and 1000 in b, 1000 / 8 = 125 exceeds 100, so b is crossed by
            // binary search from j on.
            j = search ? u32(std::lower_bound(b + j, b + nb, (*a)[i]) - b) : j + 1;
        } else {
            (*a)[kept++] = (*a)[i];
            ++i;
            ++j;
        }
    }
    ShrinkVerseList(a, kept);
}

bool UniteVerseLists(VerseList* a, const VerseIndex* b)
{
    const u32 na = VerseCount(*a), nb = VerseCount(b);
    if (nb == 0)
        return false;
    // A shared verse is written once, so this is an upper bound: {3, 7} and {3, 5} get room for 4
    // and fill 3, and the shrink at the end trims the block.
    const u32 room = na + nb < kVerseListCap ? na + nb : kVerseListCap;
    VerseList out = NewVerseList(room);
    if (!out)
        return false;
    u32 i = 0, j = 0, n = 0;
    while (n < room && (i < na || j < nb)) {
        if (j >= nb || (i < na && (*a)[i] < b[j])) {
            out[n++] = (*a)[i++];
        } else if (i >= na || b[j] < (*a)[i]) {
            out[n++] = b[j++];
        } else {
            out[n++] = b[j++];
            ++i;
        }
    }
    // Below the cap, room holds both lists whole, so a leftover verse means the cap ended the
    // walk.
    const bool cut = i < na || j < nb;
    MemBlockFree(*a);
    *a = out;
    ShrinkVerseList(a, n);
    return cut;
}

void SubtractVerseList(VerseList* a, const VerseIndex* b)
{
    const u32 nb = VerseCount(b);
    if (nb == 0)
        return;
    u32 j = 0;
    // j is kept between calls, since the filter visits a's verses in ascending order; b is thus
    // walked once.
    FilterVerseList(a, [&](VerseIndex verse) {
        while (j < nb && b[j] < verse)
            ++j;
        return j >= nb || b[j] != verse;
    });
}

bool CapVerseList(VerseList* a)
{
    if (VerseCount(*a) <= kVerseListCap)
        return false;
    ShrinkVerseList(a, kVerseListCap);
    return true;
}

VerseList UniteManyVerseLists(const VerseIndex* const* lists, u32 count, bool* cut)
{
    constexpr u32 kWords = 65536 / 64;
    static_assert(kWords * 64 > 0xFFFF);
    std::uint64_t bits[kWords] = {};
    u32 total = 0;
    for (u32 l = 0; l < count; ++l) {
        const u32 n = VerseCount(lists[l]);
        for (u32 i = 0; i < n; ++i) {
            const VerseIndex verse = lists[l][i];
            const std::uint64_t mask = std::uint64_t(1) << (verse % 64);
            total += (bits[verse / 64] & mask) ? 0 : 1;
            bits[verse / 64] |= mask;
        }
    }
    if (total == 0)
        return nullptr;
    const u32 room = total < kVerseListCap ? total : kVerseListCap;
    // Set but not cleared here, so the caller must start it at false.
    if (total > room)
        *cut = true;
    VerseList out = NewVerseList(room);
    if (!out)
        return nullptr;
    u32 n = 0;
    // Lowest bit first gives ascending order, and word & (word - 1) drops the bit just used: verse
    // 130 is bit 2 of word 2, read back as 2 * 64 + 2.
    for (u32 w = 0; w < kWords && n < room; ++w)
        for (std::uint64_t word = bits[w]; word && n < room; word &= word - 1)
            out[n++] = static_cast<VerseIndex>(w * 64 + static_cast<u32>(__builtin_ctzll(word)));
    return out;
}

bool IsWellFormedVerseList(const VerseIndex* list)
{
    const u32 n = VerseCount(list);
    if (n > kVerseCount)
        return false;
    // An equal neighbour fails too, so duplicates are refused; the null list passes with n = 0.
    for (u32 i = 0; i < n; ++i)
        if (list[i] >= kVerseCount || (i > 0 && list[i] <= list[i - 1]))
            return false;
    return true;
}
