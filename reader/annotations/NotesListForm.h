// Form 21000, the notes: one line a note, of one category or of all, a popup to choose the
// category or edit the categories, and a second tap on a note to open it in Edit Note.
#pragma once

#include <string>

#include "reader/annotations/NotesFormBase.h"

constexpr u16 kNotesListFormID = 21000;
constexpr u16 kNotesListDone = 21001;
constexpr u16 kNotesListPopupEvent = 21003;
constexpr u16 kNotesListPopup = 21004;
constexpr u16 kNotesListNew = 21005;
constexpr u16 kNotesList = 21008;

// A note's line in the list: its text up to the first carriage return, at most `limit`
// characters; a line that fills the limit ends in "..." when the limit leaves room for it.
std::string NoteListLine(const char* text, u16 limit);

class CNotesListForm : public CNotesFormBase {
public:
    explicit CNotesListForm(CAnnotationHost& host);

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    i16 SelectedRow() const { return m_selectedRow; }
    u16 LineLimit() const { return m_lineLimit; }
    u16 PopupSelection() const { return m_popupSelection; }
    const EntryList& NoteEntries() const { return m_notes; }
    // The verse key of a row of the notes list.
    u16 VerseKeyOfRow(u16 row) const;

private:
    void Refresh();
    void FillPopup();
    // The notes whose category lies in [first, last).
    void BuildNotes(u16 first, u16 last);
    void FillList();
    void OnPopupChoice(i16 selection);
    void OnRowSelected(i16 row);

    EntryList m_notes;  // key: the note index in the high half, its verse key in the low half
    EntryList m_categories;
    i16 m_selectedRow = -1;
    u16 m_nVerseKey = 0xFFFF;
    u16 m_lineLimit = 0;
    u16 m_popupSelection = 0;
};

class CNotesListFormPpc
    : public CPpcForm<CNotesListForm, PpcFormOptions{.listID = kNotesList, .comboID = kNotesListPopup,
                                                     .comboEventID = kNotesListPopupEvent}> {
public:
    explicit CNotesListFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};
