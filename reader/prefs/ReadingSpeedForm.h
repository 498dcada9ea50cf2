// The reading speed slider: milliseconds per reading step, fast at the left end, slow at
// the right. It writes the live record itself on OK.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/prefs/PrefsFormIds.h"
#include "PAL/gadgets/MenuBar.h"

class CReadingSpeedForm : public CPALForm {
public:
    CReadingSpeedForm(ReaderPrefs* prefs, CInputPanelWatcher* watcher)
        : CPALForm(kSpeedFormID), m_prefs(prefs), m_inputPanel(watcher, this)
    {
    }

protected:
    void OnOpen() override;
    void OnUpdate() override;
    bool HandleEvent(PalEvent* event) override;

private:
    ReaderPrefs* m_prefs;
    CInputPanelRegistration m_inputPanel;
};

// The title bar's OK keeps the class library's default: the run ends with 0, nothing stored.
class CReadingSpeedFormPpc : public CReadingSpeedForm {
public:
    CReadingSpeedFormPpc(ReaderPrefs* prefs, CInputPanelWatcher* watcher)
        : CReadingSpeedForm(prefs, watcher), m_menuBar(this, kSpeedMenuBarID)
    {
    }
    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};

// A stored speed held to the slider's range.
u16 ClampReadingSpeed(u32 speed);
