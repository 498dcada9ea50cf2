// Opening the notes database once for the forms and queries that need it.
#include "content/userdata/NotesAccess.h"

#include "content/userdata/NotesDatabase.h"
#include "content/userdata/NotesForms.h"
#include "content/userdata/ReferencesDatabase.h"
#include "PAL/data/DatabasePath.h"
#include "host/sys/FileStamp.h"

u16 CurrentNotesVerse = 0xFFFF;
CNotesForms* g_pNotesForms = nullptr;

namespace {

bool g_openedHere = false;

// The reading form's hold: whether it is wanted, the open database it kept (null for none),
// the file that database was read from and its stamp then, and whether the next question
// looks at the file again.
struct NotesHold {
    bool wanted = false;
    DmOpenRef database = nullptr;
    host::sys::WatchedDeviceFile file;
    host::sys::DeviceFileStamp stamp;
    bool recheck = false;
};
NotesHold g_hold;

bool HoldsOpenDatabase()
{
    const CNotesDatabase& notes = CNotesDatabase::Instance();
    return g_hold.database && !g_openedHere && notes.IsOpen() && notes.Database() == g_hold.database;
}

// The stamp of the held database's file now, one status call of it; a default stamp when it
// cannot be had, which no file shows, so that the next look opens the database again.
host::sys::DeviceFileStamp StampOfHeldNotes()
{
    host::sys::DeviceFileStamp stamp;
    g_hold.file.Stamp(&stamp);
    return stamp;
}

// The open database's file, looked up once for the hold.
void WatchOpenNotesFile()
{
    char path[260] = {};
    const DmOpenRef database = CNotesDatabase::Instance().Database();
    if (!database || DmOpenDatabaseInfo(database, path, nullptr, nullptr, nullptr, nullptr) != errNone ||
        !g_hold.file.Find(WidePath(path).c_str()))
        g_hold.file = host::sys::WatchedDeviceFile();
}

// Keeps the database the question opened: what the open repaired or created is written
// first, so that nothing of it waits for the close.
void KeepForTheHold()
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    if (notes.WriteBack() != errNone) {
        notes.Close();
        return;
    }
    g_hold.database = notes.Database();
    WatchOpenNotesFile();
    g_hold.stamp = StampOfHeldNotes();
    g_hold.recheck = false;
}

void LetGoOfHeldDatabase()
{
    if (HoldsOpenDatabase())
        CNotesDatabase::Instance().Close();
    g_hold.database = nullptr;
}

}  // namespace

int OpenNotesDatabase()
{
    if (g_pNotesForms)
        g_pNotesForms->ResetSharedState();
    if (g_openedHere)
        return 0;
    // A database the hold keeps open becomes the form's, closed at its end.
    g_hold.database = nullptr;
    if (CNotesDatabase::Instance().Open(kReaderCreator, kNotesDbType, kNotesDbName))
        g_openedHere = true;
    return 0;
}

void HoldNotesDatabase(bool hold)
{
    g_hold.wanted = hold;
    if (!hold)
        LetGoOfHeldDatabase();
}

void RecheckHeldNotes() { g_hold.recheck = true; }

void CheckNotesDatabase()
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    if (!notes.IsOpen() && notes.Open(kReaderCreator, kNotesDbType, kNotesDbName))
        notes.Close();
}

Err CloseNotesDatabase()
{
    if (g_pNotesForms)
        g_pNotesForms->Stub();
    if (!g_openedHere) {
        // At the program's stop, after the forms: a hold left open is let go of too.
        LetGoOfHeldDatabase();
        return errNone;
    }
    g_openedHere = false;
    return CNotesDatabase::Instance().Close();
}

int ShowNotesList()
{
    CurrentNotesVerse = 0xFFFF;
    OpenNotesDatabase();
    if (g_pNotesForms)
        g_pNotesForms->RunNotesList();
    CloseNotesDatabase();
    return 0;
}

int EditNoteForVerse(const u16* verse)
{
    CurrentNotesVerse = verse ? *verse : 0xFFFF;
    OpenNotesDatabase();
    if (g_pNotesForms)
        g_pNotesForms->RunEditNote(verse);
    CloseNotesDatabase();
    return 0;
}

int NotesNoOp()
{
    return 0;
}

namespace {

// A held database whose file changed since it was read is closed, so that it is read again.
void RecheckHeldDatabase()
{
    if (!g_hold.recheck || !HoldsOpenDatabase())
        return;
    g_hold.recheck = false;
    if (!(StampOfHeldNotes() == g_hold.stamp))
        LetGoOfHeldDatabase();
}

// Runs the query over the notes database, opened for it when it is not open, and kept open
// afterwards while the reading form holds it.
template <typename Query>
bool QueryNotes(Query query)
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    RecheckHeldDatabase();
    const bool openedForQuery = !notes.IsOpen();
    if (openedForQuery && !notes.Open(kReaderCreator, kNotesDbType, kNotesDbName))
        return false;
    const bool answer = query(notes);
    if (openedForQuery && g_hold.wanted)
        KeepForTheHold();
    else if (openedForQuery)
        notes.Close();
    return answer;
}

}  // namespace

bool NoteExistsForVerse(const u16* verse)
{
    return QueryNotes([verse](CNotesDatabase& notes) { return notes.FindNoteByKey(verse) != nullptr; });
}

bool FindNotedVerses(u16 first, u16 last, GrowArray<u16>* verses)
{
    return QueryNotes([=](CNotesDatabase& notes) { return notes.CollectNotedVerses(first, last, verses); });
}
