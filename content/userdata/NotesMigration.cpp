// The migration of the older notes database: checked to be one, copied, written back and
// counted, and deleted only then.
#include <cstring>
#include <string>
#include <vector>

#include "PAL/data/DataMgr.h"
#include "PAL/data/DatabaseSearch.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"

namespace {

constexpr u32 kOldNotesType = 0x44415441;  // 'DATA'
constexpr u16 kReadWrite = 3;

struct OldNote {
    u16 key;
    u16 category;
    std::string text;
};

struct OldNotes {
    std::vector<std::string> categories;
    std::vector<OldNote> notes;
};

// Reads the old database when it has the old notes layout: record 0 with key 0xFFFF, its
// names within the record and the first one "General", and every note with its text and a
// category that names one of them.
bool ReadOldNotes(DmOpenRef db, OldNotes* out)
{
    u16 records = DmNumRecords(db);
    MemHandle h = records ? DmGetRecord(db, 0) : nullptr;
    u32 size = MemHandleSize(h);
    if (!h || !IsWellFormedNote(MemHandleLock(h), size))
        return false;
    const char* record = static_cast<const char*>(MemHandleLock(h));
    NoteRecord header = ReadNoteHeader(record, size);
    if (header.key != kNoNoteKey || header.category == 0 || sizeof(NoteRecord) + header.textLength > size)
        return false;
    u32 at = sizeof(NoteRecord);
    u32 end = sizeof(NoteRecord) + header.textLength;
    while (at < end && out->categories.size() < header.category) {
        const void* nul = std::memchr(record + at, 0, end - at);
        if (!nul)
            break;
        out->categories.emplace_back(record + at);
        at = u32(static_cast<const char*>(nul) - record) + 1;
    }
    if (out->categories.empty() || out->categories[0] != "General")
        return false;
    for (u16 i = 1; i < records; ++i) {
        MemHandle note = DmGetRecord(db, i);
        const void* bytes = MemHandleLock(note);
        if (!IsWellFormedNote(bytes, MemHandleSize(note)))
            return false;
        NoteRecord noteHeader = ReadNoteHeader(bytes, MemHandleSize(note));
        if (noteHeader.category >= out->categories.size())
            return false;
        out->notes.push_back({noteHeader.key, noteHeader.category,
                              static_cast<const char*>(bytes) + sizeof(NoteRecord)});
    }
    return true;
}

// Adds the old categories and notes; on a failure takes back what it added. The old category
// k (k > 0) becomes the k-th of the names added here.
bool CopyInto(CNotesDatabase& notes, const OldNotes& old)
{
    u16 firstNote = u16(notes.GetNoteCount() + 1);
    u16 firstCategory = notes.GetCategoryCount();
    if (firstCategory == 0xFFFF)
        return false;
    bool ok = true;
    for (size_t k = 1; ok && k < old.categories.size(); ++k)
        ok = notes.AddCategory(old.categories[k].c_str()) == 1;
    for (size_t i = 0; ok && i < old.notes.size(); ++i) {
        const OldNote& note = old.notes[i];
        u16 category = note.category == 0 ? 0 : u16(firstCategory + note.category - 1);
        NoteRecord* record = CNotesDatabase::BuildRecord(&note.key, category, note.text.c_str());
        ok = record && notes.AddNote(record) != 0xFFFF;
        MemBlockFree(record);
    }
    if (ok)
        return true;
    while (notes.GetNoteCount() >= firstNote)
        notes.DeleteNote(notes.GetNoteCount());
    while (notes.GetCategoryCount() != 0xFFFF && notes.GetCategoryCount() > firstCategory)
        notes.DeleteCategory(u16(notes.GetCategoryCount() - 1));
    return false;
}

u16 StoredNoteCount()
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    if (!notes.Open(kReaderCreator, kNotesDbType, kNotesDbName))
        return 0xFFFF;
    u16 count = notes.GetNoteCount();
    notes.Close();
    return count;
}

}  // namespace

bool MigrateOldNotes()
{
    // The copy is counted across a close and reopen, which must not take the database from a holder.
    if (CNotesDatabase::Instance().IsOpen())
        return false;
    DmSearchState state = nullptr;
    u16 card = 0;
    char path[260] = {};
    Err found = DmGetNextDatabaseByTypeCreator(true, &state, kOldNotesType, kReaderCreator, true, &card, path);
    DmFreeSearchState(&state, nullptr);
    if (found != errNone)
        return true;
    DmOpenRef old = DmOpenDatabase(card, path, kReadWrite);
    if (!old)
        return false;
    OldNotes contents;
    bool isOldNotes = ReadOldNotes(old, &contents);
    DmCloseDatabase(old);
    if (!isOldNotes)
        return true;  // another database of ours: not touched

    u16 before = StoredNoteCount();
    if (before == 0xFFFF)
        return false;
    OpenNotesDatabase();
    CNotesDatabase& notes = CNotesDatabase::Instance();
    bool copied = notes.IsOpen() && CopyInto(notes, contents);
    Err written = CloseNotesDatabase();
    if (!copied || written != errNone)
        return false;
    // Only notes that are on storage and counted let the old database go.
    if (StoredNoteCount() != before + contents.notes.size())
        return false;
    return DmDeleteDatabase(card, path) == errNone;
}
