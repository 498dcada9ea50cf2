// Form 3700, the one-time hint of the Greek highlight rule form: tapping a category's name
// sets its colours and underline, its check box turns it on. Shown until the user ticks
// "Do not show this form again".
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"

class CInputPanelWatcher;
struct ReaderPrefs;

constexpr u16 kHighlightTipFormID = 3700;
constexpr u16 kHighlightTipNeverID = 3701;
constexpr u16 kHighlightTipTextID = 3702;
constexpr u16 kHighlightTipOKID = 3703;
constexpr u16 kHighlightTipMenuBarID = 3704;

class CHighlightTipForm : public CPALForm {
public:
    // The form keeps its layout for the input panel while a watcher (may be null) is given.
    CHighlightTipForm(ReaderPrefs& prefs, CInputPanelWatcher* inputPanel);
    ~CHighlightTipForm() override;

    // Runs the form unless the user asked not to see it again; keeps the new choice.
    void ShowOnce();

    void OnUpdate() override;
    void OnClose() override;

    u8 DoNotShowAgain() const { return m_doNotShowAgain; }

private:
    ReaderPrefs& m_prefs;
    CInputPanelWatcher* m_inputPanel;
    u8 m_doNotShowAgain = 0;
};

class CHighlightTipFormPpc : public CHighlightTipForm {
public:
    CHighlightTipFormPpc(ReaderPrefs& prefs, CInputPanelWatcher* inputPanel);

    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};
