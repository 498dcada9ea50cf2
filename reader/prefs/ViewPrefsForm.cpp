/*
 * Edits four view choices of one DisplayPrefs; the virtual methods of the classes pick the normal
 * or the reading one. Load fills the members before the form opens, OnOpen sets the controls from
 * them, OK reads the controls back, and Store compares and writes. The Strong's check box and its
 * list share one member, m_strongs, in which kStrongsHidden stands for an unchecked box.
 */
#include "reader/prefs/ViewPrefsForm.h"

#include <iterator>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "reader/prefs/PrefsControls.h"

namespace {

constexpr const char16_t* kStrongsRows[] = {u"Numbers", u"Marks only"};

}  // namespace

CViewPrefsForm::CViewPrefsForm(CInputPanelWatcher* watcher)
    : CPALForm(kViewPrefsFormID), m_strongsBinding(&m_strongs, kViewStrongsList, 1410), m_inputPanel(watcher, this)
{
}

void CViewPrefsForm::Load(const DisplayPrefs& display)
{
    m_crossReferences = display.showCrossReferences;
    m_footnotes = display.showFootnotes;
    m_strongs = static_cast<u16>(display.strongsNumbers);
    m_noteMarks = display.markUserNotes;
}

bool CViewPrefsForm::Store(DisplayPrefs* display) const
{
    if (display->showCrossReferences == m_crossReferences && display->showFootnotes == m_footnotes &&
        display->strongsNumbers == m_strongs && display->markUserNotes == m_noteMarks)
        return false;
    display->showCrossReferences = m_crossReferences;
    display->showFootnotes = m_footnotes;
    display->strongsNumbers = m_strongs;
    display->markUserNotes = m_noteMarks;
    return true;
}

void CViewPrefsForm::OnOpen()
{
    FrmCopyTitle(m_hWnd, "View Preferences");
    FillList(m_hWnd, kViewStrongsList, kStrongsRows, std::size(kStrongsRows));
    SetChecked(m_hWnd, kViewFootnotes, m_footnotes);
    SetChecked(m_hWnd, kViewReferences, m_crossReferences);
    SetChecked(m_hWnd, kViewNoteMarks, m_noteMarks);
    SetChecked(m_hWnd, kViewStrongs, m_strongs != kStrongsHidden);
    // With Strong's numbers hidden there is no row to show, so the list is hidden and its binding
    // stays unloaded until the box is checked.
    if (m_strongs == kStrongsHidden) {
        FrmHideObject(m_hWnd, kViewStrongsList);
    } else {
        FrmShowObject(m_hWnd, kViewStrongsList);
        m_strongsBinding.Load();
    }
    CPALForm::OnOpen();
}

bool CViewPrefsForm::HandleEvent(PalEvent* event)
{
    if (IsSelectOf(event, kViewStrongs)) {
        if (IsChecked(m_hWnd, kViewStrongs)) {
            FrmShowObject(m_hWnd, kViewStrongsList);
            // A form opened with the numbers hidden has not loaded its list yet, so m_strongs gets
            // a value the list can show first. Unchecking leaves m_strongs alone, so checking the
            // box again skips this step and keeps the choice in the list.
            if (m_strongs == kStrongsHidden) {
                m_strongs = 0;
                m_strongsBinding.Load();
            }
        } else {
            FrmHideObject(m_hWnd, kViewStrongsList);
        }
        return true;
    }
    // OK is left unhandled, so that it ends the run with its id.
    if (IsSelectOf(event, kPrefsOK)) {
        m_footnotes = IsChecked(m_hWnd, kViewFootnotes);
        m_crossReferences = IsChecked(m_hWnd, kViewReferences);
        m_noteMarks = IsChecked(m_hWnd, kViewNoteMarks);
        // The list is saved only while the box is checked; otherwise the choice in the hidden list
        // would replace kStrongsHidden.
        if (IsChecked(m_hWnd, kViewStrongs))
            m_strongsBinding.Save();
        else
            m_strongs = kStrongsHidden;
    }
    return false;
}
