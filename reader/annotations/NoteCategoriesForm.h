// Form 23000, the note categories the user made ("General" is not listed): created, renamed
// and deleted through the text prompt, each change written to the notes database at once.
#pragma once

#include "reader/annotations/ListPickerForm.h"
#include "reader/annotations/NotesFormBase.h"

constexpr u16 kNoteCategoriesFormID = 23000;
constexpr u16 kNoteCategoriesList = 23001;
constexpr u16 kNoteCategoriesOK = 23002;
constexpr u16 kNoteCategoriesNew = 23003;
constexpr u16 kNoteCategoriesRename = 23004;
constexpr u16 kNoteCategoriesDelete = 23005;
constexpr u16 kNoteCategoriesMenuBar = 23006;

class CNoteCategoriesForm : public CListPickerForm<CNotesFormBase> {
public:
    explicit CNoteCategoriesForm(CAnnotationHost& host);

    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

    const EntryList& Names() const { return m_rows; }

    // Set when the category the opener named in m_nNoteCategory was deleted.
    u8 m_bNoteCategoryDeleted = 0;
    u16 m_nNoteCategory = 0;

private:
    void AppendRows(EntryList* rows) override;
    // The list box's current row, −1 for none.
    i16 CurrentRow();
    void OnNew();
    void OnRename();
    void OnDelete();
};

class CNoteCategoriesFormPpc : public CPpcForm<CNoteCategoriesForm, PpcFormOptions{.barID = kNoteCategoriesMenuBar}> {
public:
    explicit CNoteCategoriesFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};
