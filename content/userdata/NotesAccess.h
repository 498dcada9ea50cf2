// The program's entry points to the notes: opening and closing the notes database around the
// notes forms and the note-mark queries, and the migration of the older notes database.
#pragma once

#include "PAL/ApplicationLib/GrowArray.h"
#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/data/DmErrors.h"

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
// The verses first..last that have notes, in ascending order; the database is opened for the
// query when it is not open. False when it cannot be read.
bool FindNotedVerses(u16 first, u16 last, GrowArray<u16>* verses);

// Copies an old notes database (type DATA, creator VADa) into the notes database and deletes it
// once the copy is written and checked; a database that is not an old notes database is left
// alone. False when an old database was found but could not be migrated (it is then kept).
bool MigrateOldNotes();
