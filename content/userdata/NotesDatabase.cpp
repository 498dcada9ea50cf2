// Opening and creating the notes database, its notes, and the category names of record 0.
#include "content/userdata/NotesDatabase.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "PAL/system/MemBlock.h"
#include "content/userdata/NotesFormat.h"
#include "content/userdata/UserDataDamage.h"
#include "content/userdata/UserDatabaseBackup.h"

namespace {

constexpr u16 kReadWrite = 3;

u32 g_notesChangeCount = 0;

// Counts the NUL and rounds up to even: 3 characters take 4 bytes, 4 take 6.
u32 EvenText(u32 length)
{
    return (length + 2) & ~1u;
}

}  // namespace

CNotesDatabase& CNotesDatabase::Instance()
{
    static CNotesDatabase instance;
    return instance;
}

CNotesDatabase::~CNotesDatabase()
{
    Close();
}

// Returns 1 when the database is ready and 0 when it is not. An object that is already open
// returns 1 without looking at the arguments.
int CNotesDatabase::Open(u32 creator, u32 type, const char* name)
{
    if (m_database)
        return 1;
    m_database = OpenOrCreateUserDatabase(CNotesFormat(creator, type, name));
    if (!m_database)
        return 0;
    char path[260] = {};
    u16 attributes = 0, version = 0;
    // Leaves the object closed, so that IsOpen does not report a database whose setup broke off.
    auto fail = [this] {
        if (m_database)
            DmCloseDatabase(m_database);
        m_database = nullptr;
        return 0;
    };
    if (DmOpenDatabaseInfo(m_database, path, nullptr, nullptr, nullptr, nullptr) != errNone ||
        DmDatabaseInfo(0, path, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != errNone)
        return fail();
    // A wrong version empties the database, while a missing backup attribute alone keeps its
    // records; both go through the close and reopen below.
    if (version != kVersion || !(attributes & kBackupAttribute)) {
        if (version != kVersion) {
            // A database of another program version is emptied, but never before a copy is kept
            // and the user told.
            char copyPath[260] = {};
            if (DmNumRecords(m_database) && !KeepBackupCopy(m_database, copyPath))
                return fail();
            if (DmNumRecords(m_database))
                ReportUserDataDamage(kNotesDbWhat, copyPath);
            // Index 0 is removed again and again because the remaining records move down to it.
            while (DmNumRecords(m_database)) {
                if (DmRemoveRecord(m_database, 0) != errNone)
                    return fail();
            }
        }
        u16 newVersion = kVersion;
        u16 newAttributes = attributes | kBackupAttribute;
        // The version and attributes are set by path while the database is closed. m_database is
        // null from here until the reopening, so a failure just returns 0 with nothing left to
        // close.
        Err closed = DmCloseDatabase(m_database);
        m_database = nullptr;
        if (closed != errNone ||
            DmSetDatabaseInfo(0, path, nullptr, &newAttributes, &newVersion, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr) != errNone)
            return 0;
        m_database = DmOpenDatabase(0, path, kReadWrite);
        if (!m_database)
            return 0;
    }
    m_notes.Resize(0);
    NotesChanged();
    // An empty database gets its names record first: the category field holds the number of names,
    // here 1, and AddNote must return index 0. "General" takes 8 bytes with its NUL, which makes a
    // record of 16.
    if (DmNumRecords(m_database) == 0) {
        u16 key = kNoNoteKey;
        NoteRecord* names = BuildRecord(&key, 1, "General");
        u16 added = AddNote(names);
        MemBlockFree(names);
        m_notes.Resize(0);
        return added == 0 ? 1 : fail();
    }
    // Slot i stands for record i + 1 and starts as null; GetNoteObject makes the CNote when it is
    // first asked for.
    for (u16 i = 0; i < GetNoteCount(); ++i) {
        if (!m_notes.Append(nullptr)) {
            Close();
            return 0;
        }
    }
    return 1;
}

// The CNote objects go first, since their destructors unlock and release records through the
// database that is closed afterwards. The object counts as closed even when an error is returned.
Err CNotesDatabase::Close()
{
    if (!m_database)
        return errNone;
    for (CNote* note : m_notes)
        delete note;
    m_notes.Resize(0);
    NotesChanged();
    Err result = DmCloseDatabase(m_database);
    m_database = nullptr;
    return result;
}

Err CNotesDatabase::WriteBack()
{
    if (!m_database)
        return errNone;
    Err result = DmSyncDatabase(m_database);
    // The records may have moved even when the rename failed.
    for (CNote* note : m_notes) {
        if (note)
            note->Rebind();
    }
    return result;
}

u16 CNotesDatabase::GetNoteCount() const
{
    u16 records = m_database ? DmNumRecords(m_database) : 0;
    return records ? u16(records - 1) : 0;
}

// Record 0 keeps the number of names in its category field; 0xFFFF means that the record is absent
// or shorter than a header.
u16 CNotesDatabase::GetCategoryCount() const
{
    MemHandle h = m_database ? DmGetRecord(m_database, 0) : nullptr;
    if (!h || MemHandleSize(h) < sizeof(NoteRecord))
        return 0xFFFF;
    return ReadNoteHeader(MemHandleLock(h), MemHandleSize(h)).category;
}

// Notes are numbered from 1, like their records, and sit in slot note - 1. The array owns the
// object, so the pointer dies with DeleteNote, RebuildNotes or Close; null also comes back when
// the allocation fails.
CNote* CNotesDatabase::GetNoteObject(u16 note)
{
    if (note == 0 || note > GetNoteCount() || note > m_notes.Count())
        return nullptr;
    if (!m_notes[note - 1u])
        m_notes[note - 1u] = new (std::nothrow) CNote(m_database, note);
    return m_notes[note - 1u];
}

const u8* CNotesDatabase::GetNote(u16 note)
{
    CNote* object = GetNoteObject(note);
    return object ? object->Record() : nullptr;
}

u32 CNotesDatabase::ChangeCount() { return g_notesChangeCount; }

void CNotesDatabase::NotesChanged()
{
    m_keyIndexBuilt = false;
    ++g_notesChangeCount;
}

// The flag is set at the very end, so an index cut short by a failed append is emptied and built
// again at the next call. Building it creates the CNote of each note and thereby locks its record.
bool CNotesDatabase::BuildKeyIndex()
{
    if (m_keyIndexBuilt)
        return true;
    m_keyIndex.Resize(0);
    for (u16 i = 1; i <= GetNoteCount(); ++i) {
        CNote* note = GetNoteObject(i);
        u16 key = 0;
        if (note && note->RecordSize() >= 4 && !m_keyIndex.Append({*note->GetKey(&key), i}))
            return false;
    }
    // Equal keys are ordered by note number, so the lower bound lands on the lowest one: notes 3
    // and 1 with key 5 sort as 1, 3, and FindNoteByKey returns note 1.
    std::sort(m_keyIndex.begin(), m_keyIndex.end(), [](const KeyedNote& a, const KeyedNote& b) {
        return a.key != b.key ? a.key < b.key : a.note < b.note;
    });
    m_keyIndexBuilt = true;
    return true;
}

u32 CNotesDatabase::FirstIndexedAtOrAbove(u16 key) const
{
    const KeyedNote* found = std::lower_bound(m_keyIndex.begin(), m_keyIndex.end(), key,
                                              [](const KeyedNote& entry, u16 wanted) { return entry.key < wanted; });
    return static_cast<u32>(found - m_keyIndex.begin());
}

CNote* CNotesDatabase::FindNoteByKey(const u16* key)
{
    if (!key || !BuildKeyIndex())
        return nullptr;
    const u32 at = FirstIndexedAtOrAbove(*key);
    return at < m_keyIndex.Count() && m_keyIndex[at].key == *key ? GetNoteObject(m_keyIndex[at].note) : nullptr;
}

bool CNotesDatabase::CollectNotedVerses(u16 first, u16 last, GrowArray<u16>* verses)
{
    if (!verses || !BuildKeyIndex())
        return false;
    // Several notes of one verse lie side by side, so comparing with the last verse appended is
    // enough: keys 3, 5, 5, 9 asked for 4..9 give 5, 9. Verses already in the array stay there, so
    // the caller empties it first.
    for (u32 at = FirstIndexedAtOrAbove(first); at < m_keyIndex.Count() && m_keyIndex[at].key <= last; ++at) {
        const u16 key = m_keyIndex[at].key;
        if ((verses->Count() == 0 || (*verses)[verses->Count() - 1] != key) && !verses->Append(key))
            return false;
    }
    return true;
}

// The caller frees the block with MemBlockFree. For "abc" the size is 12 and the text length 4; a
// null argument or a text too long for one record gives null.
NoteRecord* CNotesDatabase::BuildRecord(const u16* key, u16 category, const char* text)
{
    if (!key || !text)
        return nullptr;
    u32 length = u32(std::strlen(text));
    if (!NoteTextFits(length))
        return nullptr;
    u32 size = EvenText(length) + sizeof(NoteRecord);
    auto* record = static_cast<NoteRecord*>(MemBlockNew(size));
    if (!record)
        return nullptr;
    NoteRecord header{u16(size), *key, category, u16(length + 1)};
    std::memcpy(record, &header, sizeof header);
    std::memcpy(reinterpret_cast<u8*>(record) + sizeof header, text, length + 1);
    return record;
}

// The size comes from the record's own first word, so the block must really hold that many bytes.
// Returns the new record's index, or 0xFFFF on failure.
u16 CNotesDatabase::AddNote(const NoteRecord* record)
{
    if (!m_database || !record)
        return 0xFFFF;
    u16 size = ReadNoteHeader(record, sizeof *record).size;
    if (size < sizeof(NoteRecord))
        return 0xFFFF;
    u16 at = DmNumRecords(m_database);
    MemHandle h = DmNewRecord(m_database, &at, size);
    if (!h)
        return 0xFFFF;
    // Record 0 has no slot in m_notes, hence the test of the index. If the write or the slot
    // fails, the new record is removed so that slots and records stay in step.
    if (DmWrite(h, nullptr, 0, record, size) != errNone || (at > 0 && !m_notes.Append(nullptr))) {
        DmRemoveRecord(m_database, at);
        return 0xFFFF;
    }
    NotesChanged();
    return at;
}

int CNotesDatabase::DeleteNote(u16 note)
{
    if (note == 0 || note > GetNoteCount())
        return 0;
    // The object is deleted before its record, because its destructor still unlocks and releases
    // that record.
    if (note <= m_notes.Count()) {
        delete m_notes[note - 1u];
        m_notes.Remove(note - 1u);
    }
    NotesChanged();
    DmResizeRecord(m_database, note, 0);
    if (DmRemoveRecord(m_database, note) != errNone)
        return 0;
    // The later records have moved down by one. After note 2 of 4 is deleted, the former notes 3
    // and 4 sit in slots 1 and 2 and take the indexes 2 and 3.
    for (u32 i = note - 1u; i < m_notes.Count(); ++i) {
        if (m_notes[i])
            m_notes[i]->SetRecordIndex(u16(i + 1));
    }
    return 1;
}

// Walks from NUL to NUL, and sets the results only when the name is found. With "General" and
// "Work" stored, category 1 skips 7 + 1 bytes from offset 8 and gives offset 16, length 4.
bool CNotesDatabase::FindName(u16 category, u32* offset, u32* length) const
{
    MemHandle h = m_database ? DmGetRecord(m_database, 0) : nullptr;
    u32 recordSize = MemHandleSize(h);
    if (!h || recordSize < sizeof(NoteRecord))
        return false;
    const u8* record = static_cast<const u8*>(MemHandleLock(h));
    NoteRecord header = ReadNoteHeader(record, recordSize);
    if (category >= header.category)
        return false;
    // A stored text length beyond the record is cut to the record's end, so the search stays
    // inside its bytes.
    u32 end = sizeof(NoteRecord) + header.textLength;
    if (end > recordSize)
        end = recordSize;
    u32 at = sizeof(NoteRecord);
    for (u16 i = 0;; ++i) {
        const void* nul = at < end ? std::memchr(record + at, 0, end - at) : nullptr;
        if (!nul)
            return false;
        u32 nameLength = u32(static_cast<const u8*>(nul) - record) - at;
        if (i == category) {
            *offset = at;
            *length = nameLength;
            return true;
        }
        at += nameLength + 1;
    }
}

// The pointer leads into record 0 itself, so copy the name before a category is added, renamed or
// deleted.
const char* CNotesDatabase::GetCategoryName(u16 category) const
{
    u32 offset = 0, length = 0;
    if (!FindName(category, &offset, &length))
        return nullptr;
    return static_cast<const char*>(MemHandleLock(DmGetRecord(m_database, 0))) + offset;
}

u16 CNotesDatabase::GetCategoryNameLength(u16 category) const
{
    u32 offset = 0, length = 0;
    return FindName(category, &offset, &length) ? u16(length) : 0;
}

// The names must not point into record 0, which is resized before they are copied; the callers
// pass a string of their own. The header keeps the unrounded length: 13 bytes of names with even
// set give a record of 22 and a text length of 13.
bool CNotesDatabase::WriteNamesRecord(u16 count, const u8* names, u32 namesLength, bool even)
{
    u32 size = sizeof(NoteRecord) + (even ? (namesLength + 1) & ~1u : namesLength);
    if (size > 0xFFFF)
        return false;
    MemHandle h = DmResizeRecord(m_database, 0, size);
    if (!h)
        return false;
    NoteRecord header{u16(size), kNoNoteKey, count, u16(namesLength)};
    std::string bytes(size, '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, names, namesLength);
    return DmWrite(h, nullptr, 0, bytes.data(), size) == errNone;
}

// The new name goes last, so the category numbers stored in the notes keep their meaning.
int CNotesDatabase::AddCategory(const char* name)
{
    u16 count = GetCategoryCount();
    if (count == 0xFFFF || !name)
        return 0;
    MemHandle h = DmGetRecord(m_database, 0);
    const u8* record = static_cast<const u8*>(MemHandleLock(h));
    NoteRecord header = ReadNoteHeader(record, MemHandleSize(h));
    u32 textLength = header.textLength;
    if (sizeof(NoteRecord) + textLength > MemHandleSize(h))
        textLength = MemHandleSize(h) - sizeof(NoteRecord);
    std::string names(reinterpret_cast<const char*>(record) + sizeof(NoteRecord), textLength);
    names.append(name);
    names.push_back('\0');
    return WriteNamesRecord(u16(count + 1), reinterpret_cast<const u8*>(names.data()), u32(names.size()), true) ? 1 : 0;
}

// A null name or an unknown category changes nothing and still returns 1; 0 means that the write
// failed.
int CNotesDatabase::RenameCategory(u16 category, const char* name)
{
    u32 offset = 0, length = 0;
    if (!name || !FindName(category, &offset, &length))
        return 1;
    MemHandle h = DmGetRecord(m_database, 0);
    const char* record = static_cast<const char*>(MemHandleLock(h));
    NoteRecord header = ReadNoteHeader(record, MemHandleSize(h));
    u32 end = sizeof(NoteRecord) + header.textLength;
    if (end > MemHandleSize(h))
        end = MemHandleSize(h);
    std::string names(record + sizeof(NoteRecord), offset - sizeof(NoteRecord));
    names.append(name);
    // The tail starts at the old name's NUL, which now ends the new name: "General", "Work" with
    // the first renamed to "Home" shrinks from 13 bytes to 10.
    names.append(record + offset + length, end - offset - length);
    return WriteNamesRecord(header.category, reinterpret_cast<const u8*>(names.data()), u32(names.size()), false) ? 1 : 0;
}

// Deletes the category's notes along with its name and lowers the higher numbers by one: without
// category 1, notes of category 2 move to 1 and those of 0 stay. The names are written first, so
// if that fails the notes are left alone.
void CNotesDatabase::DeleteCategory(u16 category)
{
    u32 offset = 0, length = 0;
    if (!FindName(category, &offset, &length))
        return;
    MemHandle h = DmGetRecord(m_database, 0);
    const char* record = static_cast<const char*>(MemHandleLock(h));
    NoteRecord header = ReadNoteHeader(record, MemHandleSize(h));
    u32 end = sizeof(NoteRecord) + header.textLength;
    if (end > MemHandleSize(h))
        end = MemHandleSize(h);
    std::string names(record + sizeof(NoteRecord), offset - sizeof(NoteRecord));
    // The extra 1 drops the deleted name's NUL too; left in, it would count as an empty name.
    names.append(record + offset + length + 1, end - offset - length - 1);
    if (!WriteNamesRecord(u16(header.category - 1), reinterpret_cast<const u8*>(names.data()), u32(names.size()), true))
        return;
    bool removed = false;
    for (u16 i = 1; i <= GetNoteCount();) {
        CNote* note = GetNoteObject(i);
        u16 noteCategory = note ? note->GetCategory() : 0;
        if (note && noteCategory == category) {
            // The index is not advanced, because the next note has just moved into this place.
            DeleteNote(i);
            removed = true;
            continue;
        }
        if (note && noteCategory > category)
            note->Update(nullptr, u16(noteCategory - 1));
        ++i;
    }
    if (removed)
        RebuildNotes();
}

// Discards the objects and makes new ones for all notes at once, not on demand as after Open;
// CNote pointers obtained earlier are invalid afterwards.
void CNotesDatabase::RebuildNotes()
{
    for (CNote* note : m_notes)
        delete note;
    m_notes.Resize(0);
    NotesChanged();
    for (u16 i = 1; i <= GetNoteCount(); ++i)
        m_notes.Append(new (std::nothrow) CNote(m_database, i));
}
