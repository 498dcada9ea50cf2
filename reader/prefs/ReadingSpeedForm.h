// The reading speed slider: milliseconds per reading step, fast at the left end, slow at
// the right. It writes the live record itself on OK.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/prefs/PrefsFormIds.h"
#include "PAL/gadgets/MenuBar.h"

class CReadingSpeedForm : public CPALForm {
public:
    explicit CReadingSpeedForm(ReaderPrefs* prefs) : CPALForm(kSpeedFormID), m_prefs(prefs) {}

protected:
    void OnOpen() override;
    void OnUpdate() override;
    bool HandleEvent(PalEvent* event) override;

private:
    ReaderPrefs* m_prefs;
};

// The title bar's OK keeps the class library's default: the run ends with 0, nothing stored.
class CReadingSpeedFormPpc : public CReadingSpeedForm {
public:
    explicit CReadingSpeedFormPpc(ReaderPrefs* prefs) : CReadingSpeedForm(prefs), m_menuBar(this, kSpeedMenuBarID) {}
    BOOL OnInitDialog() override;

private:
    CMenuBar m_menuBar;
};

// A stored speed held to the slider's range.
u16 ClampReadingSpeed(u32 speed);
