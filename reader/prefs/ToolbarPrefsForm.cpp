/*
 * Carries the toolbar's mode and position between the preferences record and two lists.
 * LoadFromPrefs has to run before the form opens, because OnOpen shows the members through the
 * bindings. OK saves the lists' choices into the members, and StoreToPrefs, called after that,
 * compares them with the record.
 */
#include "reader/prefs/ToolbarPrefsForm.h"

#include <iterator>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "reader/prefs/PrefsControls.h"

namespace {

constexpr const char16_t* kModes[] = {u"Hide", u"Show", u"Auto show"};
constexpr const char16_t* kPositions[] = {u"Top", u"Bottom"};

}  // namespace

CToolbarPrefsForm::CToolbarPrefsForm(CInputPanelWatcher* watcher)
    : CPALForm(kToolbarPrefsFormID),
      m_modeBinding(&m_mode, kToolbarModeList, 2604),
      m_positionBinding(&m_position, kToolbarPositionList, 2606),
      m_inputPanel(watcher, this)
{
}

void CToolbarPrefsForm::LoadFromPrefs(const ReaderPrefs& prefs)
{
    m_mode = static_cast<u16>(prefs.commandToolbar);
    m_position = static_cast<u16>(prefs.toolbarPosition);
}

bool CToolbarPrefsForm::StoreToPrefs(ReaderPrefs* prefs) const
{
    if (prefs->commandToolbar == m_mode && prefs->toolbarPosition == m_position)
        return false;
    prefs->commandToolbar = m_mode;
    prefs->toolbarPosition = m_position;
    return true;
}

void CToolbarPrefsForm::OnOpen()
{
    FrmCopyTitle(m_hWnd, "Toolbar Preferences");
    // "Auto show" must stay last in kModes: without a watcher only the first 2 of the 3 rows are
    // passed on.
    FillList(m_hWnd, kToolbarModeList, kModes, m_inputPanel.Watcher() ? 3 : 2);
    FillList(m_hWnd, kToolbarPositionList, kPositions, std::size(kPositions));
    // The bindings load after both lists are filled, so that the rows exist when the current
    // choice is shown.
    m_modeBinding.Load();
    m_positionBinding.Load();
    CPALForm::OnOpen();
}

// OK is left unhandled, so that it ends the run with its id.
bool CToolbarPrefsForm::HandleEvent(PalEvent* event)
{
    if (IsSelectOf(event, kToolbarPrefsOK)) {
        m_modeBinding.Save();
        m_positionBinding.Save();
    }
    return false;
}
