// Form 2300, the ribbons: the saved reading positions listed by their shown names, gone to,
// edited through form 2400 and deleted, every change written to the references database at
// once.
#pragma once

#include <string>

#include "reader/annotations/ListPickerForm.h"

class CRibbonList;
class CVerseSelectorHost;

constexpr u16 kRibbonListFormID = 2300;
constexpr u16 kRibbonList = 2301;
constexpr u16 kRibbonBack = 2302;
constexpr u16 kRibbonGoTo = 2303;
constexpr u16 kRibbonEdit = 2304;
constexpr u16 kRibbonDelete = 2305;
constexpr u16 kRibbonListMenuBar = 2306;

// What a ribbon without a name of its own is shown as: "Ribbon at " and its reference.
std::string RibbonShownName(const CAnnotationHost& host, const LocationRecord* ribbon);
// The verse's reference with the main Bible's full book names; empty without a Bible.
std::string VerseReference(const CAnnotationHost& host, u16 verse);

class CRibbonListForm : public CListPickerForm<CAnnotationForm> {
public:
    // A ribbon's place is chosen over `places`.
    CRibbonListForm(CAnnotationHost& host, CVerseSelectorHost& places);

    void OnOpen() override;
    void OnClose() override;
    bool HandleEvent(PalEvent* event) override;

    // Kept by the form until the next computation.
    const char* GetRibbonName(const LocationRecord* ribbon);
    const char* GetReferenceText(u16 verse);

    u32 m_nChosenRibbonId = 0;

    const EntryList& Entries() const { return m_rows; }

private:
    CRibbonList* Ribbons();
    void AppendRows(EntryList* rows) override;
    void OnRowSelected(i16 row) override;
    bool OnGoTo();
    void OnEdit();
    void OnDelete();

    CVerseSelectorHost& m_places;
    std::string m_lastName;
    std::string m_lastReference;
};

class CRibbonListFormPpc
    : public CPpcForm<CRibbonListForm, PpcFormOptions{.barID = kRibbonListMenuBar, .listID = kRibbonList}> {
public:
    CRibbonListFormPpc(CAnnotationHost& host, CVerseSelectorHost& places) : CPpcForm(host, places) {}
};
