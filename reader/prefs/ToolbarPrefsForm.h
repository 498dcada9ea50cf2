// The Toolbar Preferences form: whether the command toolbar is hidden, shown or shown while
// the input panel is down, and whether it stands at the top or the bottom.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "reader/common/ComboBinding.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/prefs/PrefsFormIds.h"
#include "PAL/forms/PpcForm.h"

class CToolbarPrefsForm : public CPALForm {
public:
    // "Auto show" follows the input panel, so a device without one (no watcher) is not
    // offered it.
    explicit CToolbarPrefsForm(CInputPanelWatcher* watcher);

    void LoadFromPrefs(const ReaderPrefs& prefs);
    // Whether either choice differs from the record; the record then takes both.
    bool StoreToPrefs(ReaderPrefs* prefs) const;

protected:
    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

private:
    CComboBinding m_modeBinding;
    CComboBinding m_positionBinding;
    CInputPanelRegistration m_inputPanel;
    u16 m_mode = 0;
    u16 m_position = 0;
};

using CToolbarPrefsFormPpc = CPpcForm<CToolbarPrefsForm, DialogFormOptions(kToolbarPrefsMenuBarID, kToolbarPrefsOK)>;
