// The books a concordance search looks in: one flag per book, the most significant bit of
// the first byte being book 0, kept in record 0 of the database "Concordance Bible Ranges".
// A range never loaded holds every book.
#pragma once

#include "PAL/data/DataMgr.h"
#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"
#include "content/references/Versification.h"

class CSearchRangeListener;

class SearchRange {
public:
    static constexpr u32 kBitBytes = 11;
    static constexpr u32 kType = 0x5A454C72;     // 'ZELr'
    static constexpr u32 kCreator = 0x5A454C63;  // 'ZELc'
    static constexpr u16 kVersion = 1;

    SearchRange() = default;
    ~SearchRange();
    SearchRange(const SearchRange&) = delete;
    SearchRange& operator=(const SearchRange&) = delete;

    // The flags become a copy of the whole record; a missing or empty one selects every book,
    // as do the flags a short record lacks.
    bool Load(u16 recordIndex);
    // Writes the flags (every book when none were loaded) over the record, which is made or
    // grown to their size first.
    bool Save(u16 recordIndex);
    bool IsBookSelected(u16 book) const;
    // A verse beyond the last book is not contained.
    bool ContainsVerse(const Versification& versification, VerseIndex verse) const;
    void SetBook(u16 book, bool on);

    bool AddListener(CSearchRangeListener* listener) { return m_listeners.Append(listener); }
    void RemoveListener(CSearchRangeListener* listener);
    void NotifySearchRangeListeners();

private:
    // Every book: what a range that was never loaded holds.
    bool SetAllBooks();
    u32 BitBytes() const;
    // Makes the flags hold the book's byte (grown from a short record); false beyond the
    // books a range has, or without memory.
    bool HoldsBook(u16 book);

    GrowArray<CSearchRangeListener*> m_listeners{10};
    u8* m_bits = nullptr;  // a MemBlock (kBitBytes, or the record loaded), null before the first load or change
};

// The range's database opened for writing, made (or brought to its version) when needed;
// null when it can be neither opened nor made.
DmOpenRef OpenSearchRangeDatabase();
