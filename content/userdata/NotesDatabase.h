// The notes database: record 0 holds the note category names, every other record one note of
// a verse; one program-wide object holds it open with one CNote per note record.
#pragma once

#include "PAL/system/GrowArray.h"
#include "content/userdata/Note.h"

constexpr u32 kNotesDbType = 0x626E7473;  // 'bnts'
constexpr char kNotesDbName[] = "BibleNotesDB";

class CNotesDatabase {
public:
    static constexpr u16 kVersion = 1;
    static constexpr u16 kBackupAttribute = 0x0008;

    static CNotesDatabase& Instance();

    CNotesDatabase() = default;
    ~CNotesDatabase();
    CNotesDatabase(const CNotesDatabase&) = delete;
    CNotesDatabase& operator=(const CNotesDatabase&) = delete;

    int Open(u32 creator, u32 type, const char* name);
    // errNone, or the data manager's error when the changes could not be written back.
    Err Close();
    // Writes the changes to the file now (the atomic write-back); errNone, or the data
    // manager's error, the changes then staying in the open database.
    Err WriteBack();
    bool IsOpen() const { return m_database != nullptr; }
    DmOpenRef Database() const { return m_database; }

    u16 GetNoteCount() const;
    u16 GetCategoryCount() const;
    const u8* GetNote(u16 note);
    CNote* GetNoteObject(u16 note);
    // The first note of the verse, through an index of the notes by verse made at first use.
    CNote* FindNoteByKey(const u16* key);
    // Appends the verses first..last that have notes, each once, in ascending order.
    bool CollectNotedVerses(u16 first, u16 last, GrowArray<u16>* verses);
    // Counts every change of which notes exist (in any notes database object), so that what
    // was read of them can tell whether it is still true.
    static u32 ChangeCount();
    static NoteRecord* BuildRecord(const u16* key, u16 category, const char* text);
    u16 AddNote(const NoteRecord* record);
    int DeleteNote(u16 note);
    int AddCategory(const char* name);
    int RenameCategory(u16 category, const char* name);
    const char* GetCategoryName(u16 category) const;
    u16 GetCategoryNameLength(u16 category) const;
    void DeleteCategory(u16 category);

private:
    // Record 0's names: where name i starts and its length, within the stored text length.
    bool FindName(u16 category, u32* offset, u32* length) const;
    bool WriteNamesRecord(u16 count, const u8* names, u32 namesLength, bool even);
    void RebuildNotes();
    // The notes' keys changed: the index is made again when next needed.
    void NotesChanged();
    bool BuildKeyIndex();
    // The position in the index of the first entry of that key or above.
    u32 FirstIndexedAtOrAbove(u16 key) const;

    struct KeyedNote {
        u16 key;
        u16 note;
    };

    DmOpenRef m_database = nullptr;
    GrowArray<CNote*> m_notes{10};
    GrowArray<KeyedNote> m_keyIndex{256};  // by key, then by note
    bool m_keyIndexBuilt = false;
};
