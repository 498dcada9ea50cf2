/*
 * Edits the text settings through member copies, so the record stays untouched until the form is
 * stored. Loading fills the members, opening puts them on the controls, a push of OK reads the
 * controls back, and storing writes the members and reports whether anything changed. The plain
 * form works on the normal display settings and the jog dial; the reading form reuses the same
 * controls for the reading display settings and adds the reading mode.
 */
#include "reader/prefs/TextPrefsForm.h"

#include <iterator>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/UiServices.h"
#include "reader/prefs/PrefsControls.h"

namespace {

constexpr const char16_t* kSizes[] = {u"Smaller", u"Medium", u"Larger"};
constexpr const char16_t* kArrangements[] = {u"Paragraphs", u"Verses"};
constexpr const char16_t* kReadingModes[] = {u"Manual", u"Auto scroll", u"Screen wrap"};
constexpr u32 kJogDialPlatform = 2;

}  // namespace

CTextPrefsForm::CTextPrefsForm(CInputPanelWatcher* watcher)
    : CPALForm(kTextPrefsFormID),
      m_sizeBinding(&m_textSize, kTextSize, 1411),
      m_arrangeBinding(&m_arrangement, kTextArrange, 1409),
      m_inputPanel(watcher, this)
{
}

void CTextPrefsForm::LoadDisplay(const DisplayPrefs& display)
{
    m_textSize = static_cast<u16>(display.textSize);
    m_arrangement = static_cast<u16>(display.arrangeTextBy);
    m_bold = display.boldFormatting;
    m_colours = display.applyColours;
    m_lastLine = display.viewLastLine;
}

// Returns false without writing when all five settings match, which lets the caller skip spreading
// a change that did not happen.
bool CTextPrefsForm::StoreDisplay(DisplayPrefs* display) const
{
    if (display->textSize == m_textSize && display->arrangeTextBy == m_arrangement &&
        display->boldFormatting == m_bold && display->applyColours == m_colours && display->viewLastLine == m_lastLine)
        return false;
    display->textSize = m_textSize;
    display->arrangeTextBy = m_arrangement;
    display->boldFormatting = m_bold;
    display->applyColours = m_colours;
    display->viewLastLine = m_lastLine;
    return true;
}

void CTextPrefsForm::LoadFromPrefs(const ReaderPrefs& prefs)
{
    LoadDisplay(prefs.display);
    m_jogDial = prefs.exchangeJogDial;
}

bool CTextPrefsForm::StoreToPrefs(ReaderPrefs* prefs)
{
    bool changed = StoreDisplay(&prefs->display);
    if (prefs->exchangeJogDial != m_jogDial) {
        prefs->exchangeJogDial = m_jogDial;
        changed = true;
    }
    return changed;
}

// Without UI services the device counts as having no jog dial.
bool CTextPrefsForm::HasJogDial() const
{
    CUiServices* ui = UiServices();
    return ui && ui->PlatformKind() == kJogDialPlatform;
}

void CTextPrefsForm::OnOpen()
{
    FrmCopyTitle(m_hWnd, "Text Preferences");
    FillList(m_hWnd, kTextSize, kSizes, std::size(kSizes));
    FillList(m_hWnd, kTextArrange, kArrangements, std::size(kArrangements));
    // The bindings load after the lists are filled, since a row can be selected only once it
    // exists.
    m_sizeBinding.Load();
    m_arrangeBinding.Load();
    SetChecked(m_hWnd, kTextBold, m_bold);
    SetChecked(m_hWnd, kTextColours, m_colours);
    SetChecked(m_hWnd, kTextLastLine, m_lastLine);
    if (HasJogDial()) {
        SetChecked(m_hWnd, kTextJogDial, m_jogDial);
        FrmShowObject(m_hWnd, kTextJogDial);
    } else {
        FrmHideObject(m_hWnd, kTextJogDial);
    }
    CPALForm::OnOpen();
}

// OK is left unhandled, so that it ends the run with its id.
bool CTextPrefsForm::HandleEvent(PalEvent* event)
{
    if (!IsSelectOf(event, kPrefsOK))
        return false;
    m_sizeBinding.Save();
    m_arrangeBinding.Save();
    m_bold = IsChecked(m_hWnd, kTextBold);
    m_colours = IsChecked(m_hWnd, kTextColours);
    m_lastLine = IsChecked(m_hWnd, kTextLastLine);
    // Where the box is hidden it is not read, so the loaded setting survives and storing sees no
    // change in it.
    if (HasJogDial())
        m_jogDial = IsChecked(m_hWnd, kTextJogDial);
    return false;
}

CReadingTextPrefsForm::CReadingTextPrefsForm(CInputPanelWatcher* watcher)
    : CTextPrefsForm(watcher), m_modeBinding(&m_readingMode, kTextReadingMode, 1417)
{
}

// The jog dial setting is not loaded, and StoreToPrefs below does not write it either.
void CReadingTextPrefsForm::LoadFromPrefs(const ReaderPrefs& prefs)
{
    LoadDisplay(prefs.readingDisplay);
    m_readingMode = static_cast<u16>(prefs.readingMode);
}

bool CReadingTextPrefsForm::StoreToPrefs(ReaderPrefs* prefs)
{
    bool changed = StoreDisplay(&prefs->readingDisplay);
    if (prefs->readingMode != m_readingMode) {
        prefs->readingMode = m_readingMode;
        changed = true;
    }
    return changed;
}

void CReadingTextPrefsForm::OnOpen()
{
    // The base runs first because it may show the jog dial box, which is then hidden here on every
    // platform.
    CTextPrefsForm::OnOpen();
    FrmCopyTitle(m_hWnd, "Text Preferences");
    FrmHideObject(m_hWnd, kTextJogDial);
    FrmShowObject(m_hWnd, kTextReadingLabel);
    FrmShowObject(m_hWnd, kTextReadingMode);
    FillList(m_hWnd, kTextReadingMode, kReadingModes, std::size(kReadingModes));
    m_modeBinding.Load();
}

bool CReadingTextPrefsForm::HandleEvent(PalEvent* event)
{
    // Saved before the base handler, which reads the shared controls and returns false, so that OK
    // goes on to end the run.
    if (IsSelectOf(event, kPrefsOK))
        m_modeBinding.Save();
    return CTextPrefsForm::HandleEvent(event);
}
