// The notes forms' shared popup and write-back.
#include "reader/annotations/NotesFormBase.h"

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/log/Logger.h"

CNotesFormBase::CNotesFormBase(CAnnotationHost& host, u16 formID) : CAnnotationForm(host, formID) {}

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

void CNotesFormBase::LayoutUnderPopup(u16 popupID, u16 bodyID, u16 doneID)
{
    i16 w = 0, h = 0;
    LayoutFrame(&w, &h);
    PlaceControl(bodyID, 1, 40, static_cast<i16>(w - 2), static_cast<i16>(h - 69));
    // The popup's list has room for its rows, so that "Edit Categories..." at its foot shows.
    PlaceControl(popupID, 70, 10, static_cast<i16>(w - 71), DropDownHeight(popupID));
    PlaceControl(doneID, 1, static_cast<i16>(h - 25), 46, 20);
    ShowControls({popupID, bodyID, doneID});
    // Laid out again when the input panel goes up or down: Done is drawn where it now stands.
    FrmInvalidateObjects(m_hWnd);
}

void CommitNotes()
{
    if (Err err = CNotesDatabase::Instance().WriteBack())
        PalTrace("Notes database not written back (error %u); the changes stay open", unsigned(err));
}
