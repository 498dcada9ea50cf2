// The Edit Note form: the note found by its verse key, stored on Done, deleted from the menu,
// and its categories edited on the way.
#include "reader/annotations/NoteEditForm.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/system/MemBlock.h"
#include "reader/annotations/AnnotationHost.h"
#include "reader/annotations/NoteCategoriesForm.h"
#include "reader/annotations/RibbonListForm.h"
#include "resources/bible/ribbons_notes_ids.h"

namespace {

// Edits the note of one verse, which is looked up by m_nVerseKey each time it is needed, because
// changes to the categories can renew the note objects. OnOpen loads the text and category into
// the controls, and the user's edits stay there until Done makes Store compare them with the
// database and delete, add, update or leave the note. The popup's last entry opens the categories
// form, after which the note and its category must be read again.
constexpr u16 kAlertDeleteNote = 21600;
constexpr u16 kAlertDeleteNoteOK = 21606;
constexpr u16 kAlertNoteTooLong = 21610;
constexpr u16 kAlertNoteNotStored = 21620;

constexpr u16 kMenuDeleteNote = IDM_NOTE_EDIT_DELETE;
constexpr u16 kMenuUndo = IDM_NOTE_EDIT_UNDO;
constexpr u16 kMenuCut = IDM_NOTE_EDIT_CUT;
constexpr u16 kMenuCopy = IDM_NOTE_EDIT_COPY;
constexpr u16 kMenuPaste = IDM_NOTE_EDIT_PASTE;
constexpr u16 kMenuSelectAll = IDM_NOTE_EDIT_SELECT_ALL;
constexpr u16 kMenuKeyboard = IDM_NOTE_EDIT_KEYBOARD;

}  // namespace

// The key is copied, so the caller's variable need not outlive the form; a null pointer gives
// kNoNoteKey.
CNoteEditForm::CNoteEditForm(CAnnotationHost& host, const u16* verseKey)
    : CNotesFormBase(host, kNoteEditFormID), m_nVerseKey(verseKey ? *verseKey : kNoNoteKey)
{
}

CNoteEditFormPpc::CNoteEditFormPpc(CAnnotationHost& host, const u16* verseKey)
    : CPpcForm(host, verseKey) {}

CNote* CNoteEditForm::FindNote() { return Notes().FindNoteByKey(&m_nVerseKey); }

// OnOpen fills a new note with this string and Store compares against it, so both must get the
// same text or untouched notes would be stored.
std::string CNoteEditForm::DefaultText() const { return VerseReference(*m_host, m_nVerseKey) + "\r\n"; }

// A popup row equals its category number, and the row after the last category is "Edit
// Categories...". A category number no longer in range falls back to 0.
void CNoteEditForm::FillPopup()
{
    m_categories.Clear();
    AppendCategoryPopup(&m_categories);
    if (m_nCategory >= CategoryCount())
        m_nCategory = 0;
    FillComboBox(Control(kNoteEditPopup), m_categories, static_cast<i16>(m_nCategory));
}

void CNoteEditForm::OnOpen()
{
    const CNote* note = FindNote();
    m_nCategory = note ? note->GetCategory() : 0;
    m_hadNote = note != nullptr;
    FillPopup();
    const std::string text = note ? note->GetText() : DefaultText();
    HWND field = Control(kNoteEditText);
    FldSetMaxChars(field, kLongestNoteText);
    FldSetText(field, text.c_str());
    // Store reads this flag to tell whether the user edited the text, so filling the field must
    // not leave it set.
    SendMessageW(field, EM_SETMODIFY, FALSE, 0);
    // The caret goes to the end, which in a new note is the line under the reference.
    FldSetSelection(field, static_cast<u16>(text.size()), static_cast<u16>(text.size()));
    if (field)
        ::SetFocus(field);
}

void CNoteEditForm::OnClose() { m_categories.Clear(); }

void CNoteEditForm::OnUpdate() { LayoutUnderPopup(kNoteEditPopup, kNoteEditText, kNoteEditDone); }

bool CNoteEditForm::Store()
{
    HWND field = Control(kNoteEditText);
    const std::string text = FieldText(field);
    const i16 row = ComboSelection(Control(kNoteEditPopup));
    // With three categories, rows 0 to 2 are categories and row 3 is "Edit Categories..."; that
    // row, or no selection, keeps the present category.
    const u16 chosen = row >= 0 && row < CategoryCount() ? static_cast<u16>(row) : m_nCategory;
    // Must be worked out before m_nCategory takes the chosen value, or a change of category alone
    // would go unnoticed.
    const bool changed = SendMessageW(field, EM_GETMODIFY, 0, 0) != 0 || chosen != m_nCategory;
    m_nCategory = chosen;
    CNote* note = FindNote();
    // An existing note cut down to nothing or to its reference line is deleted here, and a new one
    // is never added. The form may close in either case.
    if (text.empty() || text == DefaultText()) {
        if (note && Notes().DeleteNote(note->RecordIndex()))
            CommitNotes();
        return true;
    }
    // Checked before the database is changed, so a refused text leaves the stored note as it was.
    if (!NoteTextFits(static_cast<u32>(text.size()))) {
        FrmAlert(kAlertNoteTooLong);
        return false;
    }
    bool stored = true;
    if (!note) {
        // BuildRecord may give null and AddNote gives 0xFFFF on failure; both end in the alert
        // below. The record block is freed here whether or not the add succeeded.
        NoteRecord* record = CNotesDatabase::BuildRecord(&m_nVerseKey, m_nCategory, text.c_str());
        stored = record && Notes().AddNote(record) != 0xFFFF;
        MemBlockFree(record);
    } else if (changed) {
        stored = note->Update(text.c_str(), m_nCategory);
    } else {
        // Nothing was edited, so the write-back is spared.
        return true;
    }
    if (!stored) {
        FrmAlert(kAlertNoteNotStored);
        return false;
    }
    CommitNotes();
    return true;
}

void CNoteEditForm::OnEditCategories()
{
    u8 deleted = 0;
    {
        CNoteCategoriesFormPpc categories(*m_host);
        categories.m_nNoteCategory = m_nCategory;
        categories.RunModal();
        deleted = categories.m_bNoteCategoryDeleted;
    }
    // The note went with its category (also when an earlier deletion had moved it to the
    // number of the one deleted): the form closes without storing.
    if (deleted || (m_hadNote && !FindNote())) {
        EndModalLoop(0);
        return;
    }
    // A deletion renews the note objects and moves the higher categories down: the note's
    // category is read again from the database.
    if (const CNote* note = FindNote())
        m_nCategory = note->GetCategory();
    // Also takes the popup off "Edit Categories..." and back to the note's category. Text typed so
    // far stays in the field.
    FillPopup();
    PostDrawUpdate();
}

void CNoteEditForm::OnDeleteNote()
{
    if (FrmAlert(kAlertDeleteNote) != kAlertDeleteNoteOK)
        return;
    if (CNote* note = FindNote()) {
        if (Notes().DeleteNote(note->RecordIndex()))
            CommitNotes();
    }
    // Ends the run directly instead of through Store, which would find no note and add the field's
    // text again.
    EndModalLoop(kNoteEditDone);
}

void CNoteEditForm::ToggleKeyboard()
{
    if (CInputPanelWatcher* watcher = m_host->InputPanelWatcher())
        watcher->ShowPanel(!watcher->IsPanelShown());
    // Focus returns to the field so that typing goes on there after the panel changes.
    if (HWND field = Control(kNoteEditText))
        ::SetFocus(field);
}

void CNoteEditForm::OnEditCommand(u16 command)
{
    HWND field = Control(kNoteEditText);
    switch (command) {
    case kMenuUndo:
        FldUndo(field);
        break;
    case kMenuCut:
        FldCut(field);
        break;
    case kMenuCopy:
        FldCopy(field);
        break;
    case kMenuPaste:
        FldPaste(field);
        break;
    case kMenuSelectAll:
        FldSetSelection(field, 0, static_cast<u16>(FieldText(field).size()));
        break;
    default:
        break;
    }
}

bool CNoteEditForm::HandleEvent(PalEvent* event)
{
    switch (event->eType) {
    case ctlSelectEvent:
        // Done ends the run once the note is stored; a note that could not be kept stays.
        return event->data.ctlSelect.controlID == kNoteEditDone && !Store();
    case popSelectEvent: {
        const PopSelectData pop = PopSelectOf(event);
        if (pop.controlID != kNoteEditPopupEvent)
            return false;
        // The last entry is "Edit Categories...": three categories make four entries, and its
        // selection is 3.
        if (pop.selection == static_cast<i16>(m_categories.Count() - 1))
            OnEditCategories();
        // Choosing a category needs no work here, as Store reads the popup when Done is tapped.
        return true;
    }
    case menuEvent:
        switch (const u16 command = event->data.menu.itemID) {
        case kMenuDeleteNote:
            OnDeleteNote();
            return true;
        case kMenuKeyboard:
            ToggleKeyboard();
            return true;
        case kMenuUndo:
        case kMenuCut:
        case kMenuCopy:
        case kMenuPaste:
        case kMenuSelectAll:
            OnEditCommand(command);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}
