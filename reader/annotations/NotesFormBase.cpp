// The notes forms' shared popup and write-back.
#include "reader/annotations/NotesFormBase.h"

#include "PAL/log/Logger.h"

CNotesFormBase::CNotesFormBase(u16 formID) : CAnnotationForm(formID, true) {}

u16 CNotesFormBase::CategoryCount()
{
    const u16 count = Notes().GetCategoryCount();
    return count == 0xFFFF ? 0 : count;
}

void CNotesFormBase::AppendCategoryPopup(EntryList* entries)
{
    const u16 count = CategoryCount();
    for (u16 c = 0; c < count; ++c)
        entries->Append(c, Notes().GetCategoryName(c));
    entries->Append(0, "Edit Categories...");
}

void CommitNotes()
{
    if (Err err = CNotesDatabase::Instance().WriteBack())
        PalTrace("Notes database not written back (error %u); the changes stay open", unsigned(err));
}
