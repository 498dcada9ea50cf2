// The program's entry points to the notes: opening and closing the notes database around the
// notes forms and the note-mark queries, the reading form's hold on it, and the migration of
// the older notes database.
#pragma once

#include "PAL/data/DmErrors.h"
#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"

// The verse key of the notes forms; 0xFFFF for none.
extern u16 CurrentNotesVerse;

int OpenNotesDatabase();
// Opens the notes database and closes it again when nobody holds it open, so that one that
// fails its checks is found, copied, repaired and reported now.
void CheckNotesDatabase();
// errNone, or the error of a write-back that failed.
Err CloseNotesDatabase();
int ShowNotesList();
int EditNoteForVerse(const u16* verse);
int NotesNoOp();
bool NoteExistsForVerse(const u16* verse);
// While held (by the reading form, for its life), a question that opened the database leaves
// it open for the next ones; a notes form that opens it takes it over and closes it at its
// end, and the next question opens it again. Letting go closes a database the hold has open.
void HoldNotesDatabase(bool hold);
// The next question first compares the notes file with the one the hold opened (identity,
// size, write and change times) and opens it again when it changed: asked once per chapter
// shown, so that a chapter looks at the file once.
void RecheckHeldNotes();
// The verses first..last that have notes, in ascending order; the database is opened for the
// query when it is not open. False when it cannot be read.
bool FindNotedVerses(u16 first, u16 last, GrowArray<u16>* verses);

// Copies an old notes database (type DATA, creator VADa) into the notes database and deletes it
// once the copy is written and checked; a database that is not an old notes database is left
// alone. False when an old database was found but could not be migrated (it is then kept).
bool MigrateOldNotes();
