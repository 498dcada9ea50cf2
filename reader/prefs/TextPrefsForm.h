// The Text Preferences form: text size, arrangement, bold, colours and the last line, and
// either the jog-dial option (Edit menu) or the reading mode (Read menu).
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "reader/common/ComboBinding.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/prefs/PrefsFormIds.h"
#include "PAL/forms/PpcForm.h"

class CTextPrefsForm : public CPALForm {
public:
    explicit CTextPrefsForm(CInputPanelWatcher* watcher);

    virtual void LoadFromPrefs(const ReaderPrefs& prefs);
    // Whether anything differs from the record; the record then takes every field.
    virtual bool StoreToPrefs(ReaderPrefs* prefs);

protected:
    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;
    // The drawing services' platform kind: only kind 2 has a jog dial.
    bool HasJogDial() const;
    void LoadDisplay(const DisplayPrefs& display);
    bool StoreDisplay(DisplayPrefs* display) const;

    CComboBinding m_sizeBinding;
    CComboBinding m_arrangeBinding;
    u16 m_textSize = 0;
    u16 m_arrangement = 0;
    u8 m_bold = 0;
    u8 m_colours = 0;
    u8 m_lastLine = 0;
    u8 m_jogDial = 0;

private:
    CInputPanelRegistration m_inputPanel;
};

class CReadingTextPrefsForm : public CTextPrefsForm {
public:
    explicit CReadingTextPrefsForm(CInputPanelWatcher* watcher);

    void LoadFromPrefs(const ReaderPrefs& prefs) override;
    bool StoreToPrefs(ReaderPrefs* prefs) override;

protected:
    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

    u16 m_readingMode = 0;
    CComboBinding m_modeBinding;
};

using CTextPrefsFormPpc = CPpcForm<CTextPrefsForm, DialogFormOptions(kTextPrefsMenuBarID, kPrefsOK)>;
using CReadingTextPrefsFormPpc = CPpcForm<CReadingTextPrefsForm, DialogFormOptions(kTextPrefsMenuBarID, kPrefsOK)>;
