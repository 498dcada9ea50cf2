// Form 1500, Bookmark Options: the bookmarks and highlights of one category or of all, the
// category popup, and Go To, Edit, Delete and Sort; every change reaches the references
// database at once.
#pragma once

#include "reader/annotations/AnnotationForm.h"

class LocationRecord;

constexpr u16 kBookmarkOptionsFormID = 1500;
constexpr u16 kBookmarkPopupEvent = 1501;
constexpr u16 kBookmarkPopup = 1502;
constexpr u16 kBookmarkList = 1503;
constexpr u16 kBookmarkBack = 1504;
constexpr u16 kBookmarkGoTo = 1505;
constexpr u16 kBookmarkEdit = 1506;
constexpr u16 kBookmarkDelete = 1507;
constexpr u16 kBookmarkLabel = 1508;
constexpr u16 kBookmarkSort = 1509;
constexpr u16 kBookmarkMenuBar = 1510;
// The key of the popup's two fixed rows.
constexpr u32 kFixedRowKey = 0xFFFF;

class CBookmarkOptionsForm : public CAnnotationForm {
public:
    explicit CBookmarkOptionsForm(CAnnotationHost& host);

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    u16 m_nChosenCategory = kNoCategoryChoice;
    LocationRecord* m_pChosenItem = nullptr;

    const EntryList& Categories() const { return m_categories; }
    const EntryList& Items() const { return m_items; }
    i16 SelectedRow() const { return m_selectedRow; }

    static constexpr u16 kNoCategoryChoice = 0xFFFF;

private:
    void Refresh();
    void BuildCategories();
    void BuildItems(u16 first, u16 end);
    void OnCategoryChosen(i16 row);
    void OnRowSelected(i16 row);
    // Alert 1042 or 1043 when the list is empty: true then.
    bool ReportEmpty();
    void OnGoTo(PalEvent* event, bool* handled);
    void OnEdit();
    void OnDelete();
    void OnSort();
    bool ShowsAllCategories() const;

    EntryList m_categories;
    EntryList m_items;
    i16 m_selectedRow = -1;
    // The popup's height with its drop-down's room; 20 until the entries are known.
    i16 m_popupHeight = 20;
};

class CBookmarkOptionsFormPpc
    : public CPpcForm<CBookmarkOptionsForm, PpcFormOptions{.barID = kBookmarkMenuBar, .listID = kBookmarkList,
                                                           .comboID = kBookmarkPopup,
                                                           .comboEventID = kBookmarkPopupEvent}> {
public:
    explicit CBookmarkOptionsFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};
