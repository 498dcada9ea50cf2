// Form 2400: one ribbon's place, chosen through the Select Book/Chapter/Verse form, and its
// name. It changes nothing but its copy of the ribbon; the ribbons form stores it.
#pragma once

#include "reader/annotations/AnnotationForm.h"

class CVerseSelectorHost;

constexpr u16 kRibbonEditFormID = 2400;
constexpr u16 kRibbonEditName = 2401;
constexpr u16 kRibbonEditPlace = 2402;
constexpr u16 kRibbonEditCancel = 2403;
constexpr u16 kRibbonEditOK = 2404;
constexpr u16 kRibbonEditMenuBar = 2405;
constexpr u16 kRibbonNameLength = 64;

class CRibbonEditForm : public CAnnotationForm {
public:
    // The place is chosen in a Select Book form over `places`.
    CRibbonEditForm(CAnnotationHost& host, CVerseSelectorHost& places);
    ~CRibbonEditForm() override;

    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

    // Owned by the form; the caller gives it a copy before the run and reads it after OK.
    void SetRibbon(LocationRecord* ribbon);
    LocationRecord* m_pRibbon = nullptr;

private:
    void ShowRibbon();
    void OnNameChanged();
    void OnChoosePlace();

    CVerseSelectorHost& m_places;
    // The form's own fills of the name field are no change of the name.
    bool m_fillingName = false;
};

// The Pocket PC form: every change of the name field reaches the form as an empty key event.
class CRibbonEditFormPpc : public CPpcForm<CRibbonEditForm, PpcFormOptions{.barID = kRibbonEditMenuBar}> {
public:
    CRibbonEditFormPpc(CAnnotationHost& host, CVerseSelectorHost& places) : CPpcForm(host, places)
    {
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
