// Opening the notes database once for the forms and queries that need it.
#include "content/userdata/NotesAccess.h"

#include "content/userdata/NotesDatabase.h"
#include "content/userdata/NotesForms.h"
#include "content/userdata/ReferencesDatabase.h"

u16 CurrentNotesVerse = 0xFFFF;
CNotesForms* g_pNotesForms = nullptr;

namespace {

bool g_openedHere = false;

}  // namespace

int OpenNotesDatabase()
{
    if (g_pNotesForms)
        g_pNotesForms->ResetSharedState();
    if (g_openedHere)
        return 0;
    if (CNotesDatabase::Instance().Open(kReaderCreator, kNotesDbType, kNotesDbName))
        g_openedHere = true;
    return 0;
}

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
    if (!g_openedHere)
        return errNone;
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

// Runs the query over the notes database, opened for it when it is not open.
template <typename Query>
bool QueryNotes(Query query)
{
    CNotesDatabase& notes = CNotesDatabase::Instance();
    const bool openedForQuery = !notes.IsOpen();
    if (openedForQuery && !notes.Open(kReaderCreator, kNotesDbType, kNotesDbName))
        return false;
    const bool answer = query(notes);
    if (openedForQuery)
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
