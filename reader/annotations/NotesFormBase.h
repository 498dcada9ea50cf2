// What the notes list, the note categories and the Edit Note forms share: the notes database
// they work on, the category popup they fill and the write-back after each change.
#pragma once

#include "content/userdata/NotesDatabase.h"
#include "reader/annotations/AnnotationForm.h"

class CNotesFormBase : public CAnnotationForm {
public:
    CNotesFormBase(CAnnotationHost& host, u16 formID);

protected:
    static CNotesDatabase& Notes() { return CNotesDatabase::Instance(); }
    // The names of all note categories in index order, then "Edit Categories...".
    static void AppendCategoryPopup(EntryList* entries);
    // The number of note categories; 0 when record 0 holds none.
    static u16 CategoryCount();
    // The layout of the notes list and of Edit Note: the popup at the top, the list or the
    // field under it, Done in the bottom row.
    void LayoutUnderPopup(u16 popupID, u16 bodyID, u16 doneID);
};

// Writes the notes database back; a failure is traced (the changes stay in the open database
// and reach the file with the next write-back or at close).
void CommitNotes();
