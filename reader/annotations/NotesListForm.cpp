// The notes list: its lines cut to the list's width, the category popup and the note opened on
// a second tap.
#include "reader/annotations/NotesListForm.h"

#include <cstring>

#include "PAL/drawing/DrawingPrimitives.h"
#include "reader/annotations/NoteCategoriesForm.h"
#include "reader/annotations/NoteEditForm.h"

// Shows the notes as one shortened line each, filtered by the category popup. Refresh builds popup
// and rows again from the database, on opening, after a new popup choice and after a form run from
// here. The line limit must be measured before that, since BuildNotes cuts the text with it. Each
// row's key carries the note's index and verse key, from which a second tap finds the note to
// open.
std::string NoteListLine(const char* text, u16 limit)
{
    const char* end = std::strchr(text, '\r');
    const size_t length = end ? size_t(end - text) : std::strlen(text);
    const size_t n = length < limit ? length : limit;
    // A line exactly as long as the limit is shortened too: with limit 10, texts of 10 and of 12
    // characters both give 7 characters and "...".
    if (n == limit && n >= 4)
        return std::string(text, n - 3) + "...";
    return std::string(text, n);
}

CNotesListForm::CNotesListForm(CAnnotationHost& host) : CNotesFormBase(host, kNotesListFormID) {}

// The row must be below m_notes.Count(); OnRowSelected checks that first. A key of 0x00050123
// gives verse key 0x0123, of note 5.
u16 CNotesListForm::VerseKeyOfRow(u16 row) const { return static_cast<u16>(m_notes[row].key & 0xFFFF); }

void CNotesListForm::OnOpen()
{
    m_notes.Clear();
    m_categories.Clear();
    m_selectedRow = -1;
    m_lineLimit = 0;
    RECT client{};
    // An estimate from the width of a space plus 2: 240 pixels and a space of 3 give 48
    // characters. Without a list box the limit stays 0 and the lines come out empty.
    if (HWND list = Control(kNotesList); list && ::GetClientRect(list, &client))
        m_lineLimit = static_cast<u16>((client.right - client.left) / (FntCharWidth(' ') + 2));
    Refresh();
}

void CNotesListForm::OnClose()
{
    m_notes.Clear();
    m_categories.Clear();
}

void CNotesListForm::FillPopup()
{
    m_categories.Clear();
    m_categories.Append(0, "All");
    AppendCategoryPopup(&m_categories);
    // "All" takes entry 0, so category c is entry c + 1 and a selection equal to CategoryCount()
    // is still valid.
    if (m_popupSelection > CategoryCount())
        m_popupSelection = 0;
    FillComboBox(Control(kNotesListPopup), m_categories, static_cast<i16>(m_popupSelection));
}

void CNotesListForm::BuildNotes(u16 first, u16 last)
{
    for (u16 i = 1; i <= Notes().GetNoteCount(); ++i) {
        const CNote* note = Notes().GetNoteObject(i);
        if (!note || note->GetCategory() < first || note->GetCategory() >= last)
            continue;
        u16 key = 0;
        note->GetKey(&key);
        m_notes.Append(u32(i) << 16 | key, NoteListLine(note->GetText(), m_lineLimit).c_str());
    }
}

void CNotesListForm::FillList()
{
    // The cast turns -1 into 65535, so an unset selection lands on the last row, just as one past
    // the end does: with five notes, row 4.
    if (m_notes.Count() == 0)
        m_selectedRow = -1;
    else if (static_cast<u16>(m_selectedRow) >= m_notes.Count())
        m_selectedRow = static_cast<i16>(m_notes.Count() - 1);
    FillListBox(Control(kNotesList), m_notes, m_selectedRow);
}

void CNotesListForm::Refresh()
{
    FillPopup();
    m_notes.Clear();
    const u16 count = CategoryCount();
    // Entry 3 stands for category 2 and asks for the range [2, 3).
    if (m_popupSelection == 0)
        BuildNotes(0, count);
    else
        BuildNotes(static_cast<u16>(m_popupSelection - 1), m_popupSelection);
    FillList();
    PostDrawUpdate();
}

void CNotesListForm::OnUpdate() { LayoutUnderPopup(kNotesListPopup, kNotesList, kNotesListDone); }

void CNotesListForm::OnPopupChoice(i16 selection)
{
    if (selection == static_cast<i16>(m_categories.Count() - 1)) {
        CNoteCategoriesFormPpc categories(*m_host);
        categories.RunModal();
        // The categories may have changed, and the popup must leave "Edit Categories..." for the
        // selection it had.
        Refresh();
        return;
    }
    if (selection == static_cast<i16>(m_popupSelection))
        return;
    m_popupSelection = selection >= 1 && selection <= CategoryCount() ? static_cast<u16>(selection) : 0;
    Refresh();
}

void CNotesListForm::OnRowSelected(i16 row)
{
    if (row < 0 || row >= m_notes.Count())
        return;
    // The first tap on a row only selects it; a tap on the row already selected opens the note.
    if (row != m_selectedRow) {
        m_selectedRow = row;
        return;
    }
    m_nVerseKey = VerseKeyOfRow(static_cast<u16>(row));
    {
        CNoteEditFormPpc edit(*m_host, &m_nVerseKey);
        edit.RunModal();
    }
    // The note may have been changed, moved to another category or deleted.
    Refresh();
}

bool CNotesListForm::HandleEvent(PalEvent* event)
{
    if (event->eType == lstSelectEvent) {
        const ListSelectData list = ListSelectOf(event);
        if (list.listID != kNotesList)
            return false;
        OnRowSelected(list.selection);
        return true;
    }
    if (event->eType == popSelectEvent) {
        const PopSelectData pop = PopSelectOf(event);
        if (pop.controlID != kNotesListPopupEvent)
            return false;
        OnPopupChoice(pop.selection);
        return true;
    }
    return false;
}
