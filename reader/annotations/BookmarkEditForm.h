// Form 1600: one bookmark's title, note and category. It changes nothing in the database; the
// Bookmark Options form rewrites the item from what it returns.
#pragma once

#include "reader/annotations/AnnotationForm.h"
#include "resources/bible/annotations_ids.h"

constexpr u16 kBookmarkEditFormID = 1600;
constexpr u16 kBookmarkEditCategoryEvent = 1601;
constexpr u16 kBookmarkEditCategory = 1602;
constexpr u16 kBookmarkEditName = 1603;
constexpr u16 kBookmarkEditNote = 1604;
constexpr u16 kBookmarkEditCancel = 1605;
constexpr u16 kBookmarkEditOK = 1606;
constexpr u16 kBookmarkEditMenuBar = 1605;
constexpr u16 kBookmarkEditMenu = IDR_MENU_BOOKMARK_EDIT;
constexpr u16 kBookmarkNameLength = 128;
constexpr u16 kBookmarkNoteLength = 256;

class CBookmarkEditForm : public CAnnotationForm {
public:
    explicit CBookmarkEditForm(CAnnotationHost& host);
    ~CBookmarkEditForm() override;

    void OnOpen() override;
    // The dialog keeps its own layout, fitted by the shell above the input panel while it is up.
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    // Takes a copy of the text into the member, freeing the old block.
    static void Replace(char** member, const char* text);

    char* m_pszTitle = nullptr;
    char* m_pszNote = nullptr;
    u16 m_nCategory = 0;

private:
    void OnCategoryChosen(i16 selection, i16 prior);
    void ReadBack();
    void ShowCategories();

    EntryList m_categories;
};

class CBookmarkEditFormPpc
    : public CPpcForm<CBookmarkEditForm, PpcFormOptions{.barID = kBookmarkEditMenuBar, .menuID = kBookmarkEditMenu,
                                                        .comboID = kBookmarkEditCategory,
                                                        .comboEventID = kBookmarkEditCategoryEvent}> {
public:
    explicit CBookmarkEditFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};
