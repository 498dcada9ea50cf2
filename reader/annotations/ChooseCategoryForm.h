// Form 3300, Choose Category: the categories usable with the main Bible, one tap choosing and
// closing, and New making a category on the spot.
#pragma once

#include "reader/annotations/AnnotationForm.h"

constexpr u16 kChooseCategoryFormID = 3300;
constexpr u16 kChooseCategoryList = 3301;
constexpr u16 kChooseCategoryOK = 3302;
constexpr u16 kChooseCategoryCancel = 3303;
constexpr u16 kChooseCategoryNew = 3304;
constexpr u16 kChooseCategoryText = 3305;
constexpr u16 kChooseCategoryMenuBar = 3310;

class CChooseCategoryForm : public CAnnotationForm {
public:
    explicit CChooseCategoryForm(CAnnotationHost& host);

    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    u16 m_nChosenCategory = 0;
    const EntryList& Entries() const { return m_entries; }
    i16 CurrentRow() const { return m_currentRow; }

private:
    void Rebuild();

    EntryList m_entries;
    i16 m_currentRow = -1;
};

class CChooseCategoryFormPpc
    : public CPpcForm<CChooseCategoryForm, PpcFormOptions{.barID = kChooseCategoryMenuBar,
                                                          .listID = kChooseCategoryList}> {
public:
    explicit CChooseCategoryFormPpc(CAnnotationHost& host) : CPpcForm(host) {}
};
