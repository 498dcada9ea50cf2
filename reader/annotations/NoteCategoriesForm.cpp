// The note categories form: its list, and New, Rename and Delete through the text prompt.
#include "reader/annotations/NoteCategoriesForm.h"

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/forms/TextPromptForm.h"
#include "reader/annotations/ReferenceChanges.h"

namespace {

// Keeps the user's note categories in a list where row r stands for category r + 1, because
// category 0 is left out. A button event reaches its handler through HandleEvent; the handler
// changes the notes database, has CommitNotes write it, and calls Refresh to build the rows again.
// An opener puts its own category in m_nNoteCategory before the run and reads
// m_bNoteCategoryDeleted after it.
constexpr u16 kAlertNotesWillBeLost = 23010;
constexpr u16 kAlertNotesWillBeLostOK = 23011;

// The prompt's text after OK; false when it was cancelled.
bool PromptForName(const char* title, const char* initial, std::string* name)
{
    CTextPromptForm prompt;
    CopyCategoryName(prompt.title, sizeof prompt.title, title);
    CopyCategoryName(prompt.label, sizeof prompt.label, "Name:");
    CopyCategoryName(prompt.text, sizeof prompt.text, initial);
    if (prompt.RunModal() != kTextPromptOK)
        return false;
    *name = prompt.text;
    return true;
}

// Note indexes run from 1 to GetNoteCount() inclusive, and an index without an object is skipped.
bool CategoryHasNotes(CNotesDatabase& notes, u16 category)
{
    for (u16 i = 1; i <= notes.GetNoteCount(); ++i) {
        const CNote* note = notes.GetNoteObject(i);
        if (note && note->GetCategory() == category)
            return true;
    }
    return false;
}

}  // namespace

CNoteCategoriesForm::CNoteCategoriesForm(CAnnotationHost& host)
    : CListPickerForm(
          {kNoteCategoriesList, 1, {kNoteCategoriesOK, kNoteCategoriesNew, kNoteCategoriesRename, kNoteCategoriesDelete}},
          host, kNoteCategoriesFormID)
{
}

void CNoteCategoriesForm::OnOpen()
{
    m_selectedRow = -1;
    Refresh();
}

void CNoteCategoriesForm::AppendRows(EntryList* rows)
{
    const u16 count = CategoryCount();
    for (u16 c = 1; c < count; ++c)
        rows->Append(0, Notes().GetCategoryName(c));
}

// Asks the list box itself, since this form's HandleEvent does not record taps in m_selectedRow.
// LB_GETCURSEL gives -1 when nothing is selected, and a row past m_rows counts as none too.
i16 CNoteCategoriesForm::CurrentRow()
{
    HWND list = Control(kNoteCategoriesList);
    const i16 row = list ? static_cast<i16>(SendMessageW(list, LB_GETCURSEL, 0, 0)) : -1;
    return row >= 0 && row < m_rows.Count() ? row : -1;
}

void CNoteCategoriesForm::OnNew()
{
    std::string name;
    if (!PromptForName("New Category", "New Category", &name))
        return;
    if (Notes().AddCategory(name.c_str())) {
        CommitNotes();
        m_selectedRow = static_cast<i16>(CategoryCount() - 1);
    }
    Refresh();
}

void CNoteCategoriesForm::OnRename()
{
    const i16 row = CurrentRow();
    const char* old = row >= 0 ? Notes().GetCategoryName(static_cast<u16>(row + 1)) : nullptr;
    std::string name;
    if (!old || !PromptForName("Rename Category", old, &name))
        return;
    if (Notes().RenameCategory(static_cast<u16>(row + 1), name.c_str()))
        CommitNotes();
    // The row was read before the prompt ran, so the renamed category stays selected.
    m_selectedRow = row;
    Refresh();
}

void CNoteCategoriesForm::OnDelete()
{
    const i16 row = CurrentRow();
    if (row < 0)
        return;
    const u16 category = static_cast<u16>(row + 1);
    // The alert is asked only for a category that holds notes; an empty one is deleted without a
    // question.
    if (CategoryHasNotes(Notes(), category) && FrmAlert(kAlertNotesWillBeLost) != kAlertNotesWillBeLostOK)
        return;
    Notes().DeleteCategory(category);
    CommitNotes();
    // The category is at least 1 here, so an opener that leaves m_nNoteCategory at 0 never gets
    // the flag.
    if (category == m_nNoteCategory)
        m_bNoteCategoryDeleted = 1;
    // The same row number now falls on the category that followed the deleted one; after the last
    // row, KeptRow brings it back within the list.
    m_selectedRow = row;
    Refresh();
}

bool CNoteCategoriesForm::HandleEvent(PalEvent* event)
{
    if (event->eType != ctlSelectEvent)
        return false;
    switch (event->data.ctlSelect.controlID) {
    case kNoteCategoriesNew:
        OnNew();
        return true;
    case kNoteCategoriesRename:
        OnRename();
        return true;
    case kNoteCategoriesDelete:
        OnDelete();
        return true;
    default:
        return false;
    }
}
