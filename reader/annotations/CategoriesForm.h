// Form 1700, Highlight/Bookmark Categories: the categories the user made, one of them made
// the current category, and New, Edit and Delete, each written to the references database
// at once.
#pragma once

#include "reader/annotations/ListPickerForm.h"

constexpr u16 kCategoriesFormID = 1700;
constexpr u16 kCategoriesList = 1701;
constexpr u16 kCategoriesBack = 1702;
constexpr u16 kCategoriesNew = 1703;
constexpr u16 kCategoriesEdit = 1704;
constexpr u16 kCategoriesDelete = 1705;
constexpr u16 kCategoriesMenuBar = 1706;

class CBookmarkCategoriesForm : public CListPickerForm<CAnnotationForm> {
public:
    explicit CBookmarkCategoriesForm(CAnnotationHost& host);

    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

    const EntryList& Names() const { return m_rows; }

private:
    void AppendRows(EntryList* rows) override;
    // A row beyond the list selects none.
    i16 KeptRow(i16 row, u16 count) override { return count == 0 || row >= count ? -1 : row; }
    void OnRowSelected(i16 row) override;
    void OnNew();
    void OnEdit();
    void OnDelete();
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
