// Form 7100, Edit Note: the note of one verse written, changed, given another category or
// deleted. A new note starts with the verse's reference and a line break; a note left empty or
// with only that line is not kept.
#pragma once

#include <string>

#include "reader/annotations/NotesFormBase.h"
#include "resources/bible/ribbons_notes_ids.h"

constexpr u16 kNoteEditFormID = 7100;
constexpr u16 kNoteEditPopupEvent = 7103;
constexpr u16 kNoteEditPopup = 7104;
constexpr u16 kNoteEditDone = 7105;
constexpr u16 kNoteEditDetails = 7108;
constexpr u16 kNoteEditText = 7109;
constexpr u16 kNoteEditMenu = IDR_MENU_NOTE_EDIT;

class CNoteEditForm : public CNotesFormBase {
public:
    CNoteEditForm(CAnnotationHost& host, const u16* verseKey);

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    u16 Category() const { return m_nCategory; }
    const EntryList& Categories() const { return m_categories; }

    u16 m_nVerseKey;

private:
    // The verse's note as the database holds it now; null when it has none.
    CNote* FindNote();
    void FillPopup();
    // The reference line a new note starts with.
    std::string DefaultText() const;
    // False when the note could not be stored: the form then stays open with the text.
    bool Store();
    void OnEditCategories();
    void OnDeleteNote();
    void OnEditCommand(u16 command);
    void ToggleKeyboard();

    u16 m_nCategory = 0;
    EntryList m_categories;
    bool m_hadNote = false;  // the verse had a note when the form opened
};

class CNoteEditFormPpc
    : public CPpcForm<CNoteEditForm, PpcFormOptions{.menuID = kNoteEditMenu, .comboID = kNoteEditPopup,
                                                    .comboEventID = kNoteEditPopupEvent}> {
public:
    CNoteEditFormPpc(CAnnotationHost& host, const u16* verseKey);
};
