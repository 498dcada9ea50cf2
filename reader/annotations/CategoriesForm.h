// Form 1700, Highlight/Bookmark Categories: the categories the user made, one of them made
// the current category, and New, Edit and Delete, each written to the references database
// at once.
#pragma once

#include "reader/annotations/AnnotationForm.h"

constexpr u16 kCategoriesFormID = 1700;
constexpr u16 kCategoriesList = 1701;
constexpr u16 kCategoriesBack = 1702;
constexpr u16 kCategoriesNew = 1703;
constexpr u16 kCategoriesEdit = 1704;
constexpr u16 kCategoriesDelete = 1705;
constexpr u16 kCategoriesMenuBar = 1706;

class CBookmarkCategoriesForm : public CAnnotationForm {
public:
    explicit CBookmarkCategoriesForm(CAnnotationHost& host);

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    i16 SelectedRow() const { return m_selectedRow; }
    const EntryList& Names() const { return m_names; }

private:
    void Refresh();
    void OnRowSelected(i16 row);
    void OnNew();
    void OnEdit();
    void OnDelete();

    EntryList m_names;
    i16 m_selectedRow = -1;
};

class CBookmarkCategoriesFormPpc
    : public CPpcForm<CBookmarkCategoriesForm, PpcFormOptions{.barID = kCategoriesMenuBar, .listID = kCategoriesList}> {
public:
    explicit CBookmarkCategoriesFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};

// A new category from form 3200's result, made the current one; false when it was cancelled
// or could not be added.
bool CreateCategoryByForm(CAnnotationHost& host);
// The background a new category's highlights start with (0x00RRGGBB): light yellow.
constexpr u32 kNewCategoryBackground = 0x00FFFF99;
