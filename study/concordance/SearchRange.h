// The books a concordance search looks in: one flag per book, the most significant bit of
// the first byte being book 0. A range never loaded holds every book. This version keeps
// the range in memory only: Load and Save reach no database and answer false.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

class SearchRange {
public:
    static constexpr u32 kBitBytes = 11;

    SearchRange() = default;
    ~SearchRange();
    SearchRange(const SearchRange&) = delete;
    SearchRange& operator=(const SearchRange&) = delete;

    bool Load(u16 recordIndex);
    bool Save(u16 recordIndex);
    bool IsBookSelected(u16 book) const;
    void SetBook(u16 book, bool on);

private:
    u8* m_bits = nullptr;  // a MemBlock of kBitBytes, null before the first change
};
