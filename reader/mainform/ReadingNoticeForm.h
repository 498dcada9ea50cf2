// The notice that reading mode keeps the device awake, shown before reading starts until
// the user asks not to see it again.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"

struct ReaderPrefs;

constexpr u16 kReadingNoticeFormID = 3500;
constexpr u16 kReadingNoticeCheckBox = 3501;
constexpr u16 kReadingNoticeText = 3502;
constexpr u16 kReadingNoticeOK = 3503;
constexpr u16 kReadingNoticeMenuBarID = 3504;

class CReadingNoticeForm : public CPALForm {
public:
    explicit CReadingNoticeForm(CInputPanelWatcher* watcher)
        : CPALForm(kReadingNoticeFormID), m_inputPanel(watcher, this)
    {
    }

    // Runs the form unless the user has already asked not to see it; a checked box is kept
    // in the preferences.
    static void RunOnce(CReadingNoticeForm& form, ReaderPrefs& prefs);

    void OnUpdate() override;
    void OnClose() override;
    bool DoNotShowAgain() const { return m_doNotShowAgain != 0; }

private:
    u8 m_doNotShowAgain = 0;
    CInputPanelRegistration m_inputPanel;
};

class CReadingNoticeFormPpc : public CReadingNoticeForm {
public:
    explicit CReadingNoticeFormPpc(CInputPanelWatcher* watcher)
        : CReadingNoticeForm(watcher), m_menuBar(this, kReadingNoticeMenuBarID)
    {
    }
    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};
