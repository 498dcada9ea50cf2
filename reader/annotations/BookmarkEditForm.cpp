// The bookmark edit form: the fields and the category popup, the check that keeps an item
// among categories of its own Bible, and the edit commands of its menu.
#include "reader/annotations/BookmarkEditForm.h"

#include <cstring>

#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/NarrowText.h"
#include "content/userdata/ReferencesDatabase.h"
#include "resources/bible/annotations_ids.h"

namespace {

constexpr u16 kAlertCategoryOfAnyBible = 1035;
constexpr u16 kAlertCategoryOfThisBible = 1037;
// The four ids must stay consecutive, from Undo to Paste: HandleEvent recognises them by a range
// test and treats whatever is neither Undo, Cut nor Copy as Paste.
constexpr u16 kMenuUndo = IDM_BOOKMARK_EDIT_UNDO;
constexpr u16 kMenuCut = IDM_BOOKMARK_EDIT_CUT;
constexpr u16 kMenuCopy = IDM_BOOKMARK_EDIT_COPY;
constexpr u16 kMenuPaste = IDM_BOOKMARK_EDIT_PASTE;

// Null text gives an empty string, so a null result means only that no memory was available.
char* CopyText(const char* text)
{
    const u32 length = text ? u32(std::strlen(text)) : 0;
    char* copy = static_cast<char*>(MemBlockNew(length + 1));
    if (copy) {
        if (length)
            std::memcpy(copy, text, length);
        copy[length] = 0;
    }
    return copy;
}

}  // namespace

CBookmarkEditForm::CBookmarkEditForm(CAnnotationHost& host) : CAnnotationForm(host, kBookmarkEditFormID) {}

CBookmarkEditForm::~CBookmarkEditForm()
{
    MemBlockFree(m_pszTitle);
    MemBlockFree(m_pszNote);
}

void CBookmarkEditForm::Replace(char** member, const char* text)
{
    // Copied before the old block is freed: when memory runs out the member keeps its old text,
    // and the text passed in may even be the member's own.
    char* copy = CopyText(text);
    if (!copy)
        return;
    MemBlockFree(*member);
    *member = copy;
}

void CBookmarkEditForm::OnUpdate()
{
    FitControlsToInputPanel();
    CAnnotationForm::OnUpdate();
}

void CBookmarkEditForm::OnOpen()
{
    FrmEraseForm(m_hWnd);
    m_categories.Clear();
    HWND name = Control(kBookmarkEditName);
    HWND note = Control(kBookmarkEditNote);
    FldSetMaxChars(name, kBookmarkNameLength);
    FldSetText(name, m_pszTitle);
    FldSetMaxChars(note, kBookmarkNoteLength);
    FldSetText(note, m_pszNote);
    // The whole title is selected, so that typing replaces it.
    FldSetSelection(name, 0, static_cast<u16>(m_pszTitle ? std::strlen(m_pszTitle) : 0));
    if (name)
        ::SetFocus(name);
    const u16 count = m_references ? m_references->GetCategoryCount() : 0;
    // Rows follow the database's order, and a category without a record still gets an empty row.
    // Row number and category number are therefore the same, which ShowCategories and ReadBack
    // rely on.
    for (u16 c = 0; c < count; ++c) {
        CBookmarkCategory* category = m_references->GetCategory(c);
        m_categories.Append(0, category ? category->GetName() : "");
    }
    ShowCategories();
}

void CBookmarkEditForm::OnClose() { m_categories.Clear(); }

void CBookmarkEditForm::ShowCategories()
{
    // A category outside the list is shown as no selection (-1).
    FillComboBox(Control(kBookmarkEditCategory), m_categories, m_nCategory < m_categories.Count() ? m_nCategory : -1);
}

// An item may move only between categories with the same binding, where 0 stands for unbound. A
// refused choice is undone by filling the combo box again from m_nCategory. An accepted one is not
// stored here: it stays in the combo box until ReadBack.
void CBookmarkEditForm::OnCategoryChosen(i16 selection, i16 prior)
{
    if (selection == prior || selection < 0 || !m_references)
        return;
    auto boundBible = [&](u16 category) {
        CBookmarkCategory* record = m_references->GetCategory(category);
        return record ? record->GetHeader().bibleType : 0u;
    };
    const u32 oldBible = boundBible(m_nCategory);
    const u32 newBible = boundBible(static_cast<u16>(selection));
    if (newBible == oldBible)
        return;
    if (oldBible != 0)
        BibleAlert(kAlertCategoryOfThisBible, oldBible, true);
    else
        BibleAlert(kAlertCategoryOfAnyBible, newBible);
    ShowCategories();
}

// Runs only for OK, so after any other exit the members still hold what the caller put in. They
// are the form's result, which the Bookmark Options form compares with the old values.
void CBookmarkEditForm::ReadBack()
{
    const std::string title = FieldText(Control(kBookmarkEditName));
    if (title != (m_pszTitle ? m_pszTitle : ""))
        Replace(&m_pszTitle, title.c_str());
    const std::string note = FieldText(Control(kBookmarkEditNote));
    if (note != (m_pszNote ? m_pszNote : ""))
        Replace(&m_pszNote, note.c_str());
    const i16 row = ComboSelection(Control(kBookmarkEditCategory));
    if (row >= 0)
        m_nCategory = static_cast<u16>(row);
}

bool CBookmarkEditForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case popSelectEvent: {
        const PopSelectData pop = PopSelectOf(event);
        if (pop.controlID != kBookmarkEditCategoryEvent)
            return false;
        // The combo box already shows the new row; the prior one is the item's category.
        OnCategoryChosen(pop.selection, static_cast<i16>(m_nCategory));
        return true;
    }
    case ctlSelectEvent:
        // The fields are read while the controls still exist; the event is then passed on as
        // unhandled so that the press can still close the form.
        if (event->data.ctlSelect.controlID == kBookmarkEditOK)
            ReadBack();
        return false;
    case menuEvent: {
        const u16 command = event->data.menu.itemID;
        if (command < kMenuUndo || command > kMenuPaste)
            return false;
        HWND focus = ::GetFocus();
        // With the focus outside the two text fields the command is consumed without doing
        // anything.
        if (focus != Control(kBookmarkEditName) && focus != Control(kBookmarkEditNote))
            return true;
        switch (command) {
        case kMenuUndo:
            FldUndo(focus);
            break;
        case kMenuCut:
            FldCut(focus);
            break;
        case kMenuCopy:
            FldCopy(focus);
            break;
        default:
            FldPaste(focus);
            break;
        }
        return true;
    }
    default:
        return false;
    }
}
