// One note of the notes database: the record of a verse's note with its category, held and
// locked while the object lives, and rewritten in place when the note changes.
#pragma once

#include "PAL/data/DataMgr.h"
#include "PAL/system/PalTypes.h"

// The 8 bytes in front of a note's text (and of the category names in record 0).
struct NoteRecord {
    u16 size;
    u16 key;
    u16 category;
    u16 textLength;
};
static_assert(sizeof(NoteRecord) == 8);

constexpr u16 kNoNoteKey = 0xFFFF;

// The header of the record's bytes, copied out (the bytes may be unaligned); zeros when the
// record is shorter than the header.
NoteRecord ReadNoteHeader(const void* record, u32 recordSize);
// Whether a note record holds its header and a NUL-terminated text inside its bytes.
bool IsWellFormedNote(const void* record, u32 recordSize);

// The longest text a note record holds: the header, the text with its NUL, padded to even.
constexpr u32 kLongestNoteText = 0xFFFF - sizeof(NoteRecord) - 2;
static_assert(sizeof(NoteRecord) + ((kLongestNoteText + 2) & ~1u) <= 0xFFFF);
// Whether a note whose text has that many bytes (the NUL not counted) fits in one record.
bool NoteTextFits(u32 length);

class CNote {
public:
    CNote(DmOpenRef database, u16 recordIndex);
    ~CNote();
    CNote(const CNote&) = delete;
    CNote& operator=(const CNote&) = delete;

    const u8* Record() const { return m_data; }
    u32 RecordSize() const { return MemHandleSize(m_handle); }
    // The note's text; the empty text for a record that holds none.
    const char* GetText() const;
    u16 GetCategory() const;
    u16* GetKey(u16* out) const;
    // False when the record could not be resized or written; it then keeps its old bytes.
    bool Update(const char* text, u16 category);

    // Takes the record afresh after the data manager moved every record (a write-back).
    void Rebind();

    u16 RecordIndex() const { return m_recordIndex; }
    void SetRecordIndex(u16 index) { m_recordIndex = index; }

private:
    bool ResizeTo(u32 size);
    bool WriteAt(u32 offset, const void* source, u32 bytes);

    DmOpenRef m_database;
    u16 m_recordIndex;
    MemHandle m_handle = nullptr;
    u8* m_data = nullptr;
};
