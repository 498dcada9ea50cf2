// The View Preferences form: Strong's numbers, footnotes, cross references and note marks, of
// the normal display (Edit menu) or of reading mode (Read menu).
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "reader/common/ComboBinding.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/prefs/PrefsFormIds.h"
#include "PAL/forms/PpcForm.h"

class CViewPrefsForm : public CPALForm {
public:
    explicit CViewPrefsForm(CInputPanelWatcher* watcher);

    virtual void LoadFromPrefs(const ReaderPrefs& prefs) { Load(prefs.display); }
    // Whether anything differs from the record; the record then takes every field.
    virtual bool StoreToPrefs(ReaderPrefs* prefs) { return Store(&prefs->display); }

protected:
    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;
    void Load(const DisplayPrefs& display);
    bool Store(DisplayPrefs* display) const;

    CComboBinding m_strongsBinding;
    u8 m_crossReferences = 0;
    u8 m_footnotes = 0;
    u16 m_strongs = 0;
    u8 m_noteMarks = 0;

private:
    CInputPanelRegistration m_inputPanel;
};

class CReadingViewPrefsForm : public CViewPrefsForm {
public:
    using CViewPrefsForm::CViewPrefsForm;
    void LoadFromPrefs(const ReaderPrefs& prefs) override { Load(prefs.readingDisplay); }
    bool StoreToPrefs(ReaderPrefs* prefs) override { return Store(&prefs->readingDisplay); }
};

using CViewPrefsFormPpc = CPpcForm<CViewPrefsForm, DialogFormOptions(kViewPrefsMenuBarID, kPrefsOK)>;
using CReadingViewPrefsFormPpc = CPpcForm<CReadingViewPrefsForm, DialogFormOptions(kViewPrefsMenuBarID, kPrefsOK)>;
