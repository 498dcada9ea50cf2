// The highlight tip form: its layout, and the "do not show again" choice kept however the
// form was closed.
#include "study/morphology/HighlightTipForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/userdata/ReaderPrefs.h"

CHighlightTipForm::CHighlightTipForm(ReaderPrefs& prefs, CInputPanelWatcher* inputPanel)
    : CPALForm(kHighlightTipFormID), m_prefs(prefs), m_inputPanel(inputPanel)
{
    if (m_inputPanel)
        m_inputPanel->RegisterForm(this);
}

CHighlightTipForm::~CHighlightTipForm()
{
    if (m_inputPanel)
        m_inputPanel->UnregisterForm(this);
}

void CHighlightTipForm::ShowOnce()
{
    if (m_prefs.highlightTipDone != 0)
        return;
    RunModal();
    if (m_doNotShowAgain)
        m_prefs.highlightTipDone = 1;
}

void CHighlightTipForm::OnUpdate()
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect form{0, 0, w, h};
    WinSetBounds(m_hWnd, &form);
    // The rows stand above the menu bar, which covers the form's bottom.
    h = BottomAboveMenuBar(m_hWnd, h);
    const PalRect text{6, 20, static_cast<i16>(w - 12), static_cast<i16>(h - 100)};
    FrmSetObjectBounds(m_hWnd, kHighlightTipTextID, &text);
    PalRect ok{};
    FrmGetObjectBounds(m_hWnd, kHighlightTipOKID, &ok);
    ok.x = static_cast<i16>((w - ok.width) / 2);
    ok.y = static_cast<i16>(h - ok.height - 10);
    FrmSetObjectBounds(m_hWnd, kHighlightTipOKID, &ok);
    const PalRect never{6, static_cast<i16>(h - 55), static_cast<i16>(w - 65), 16};
    FrmSetObjectBounds(m_hWnd, kHighlightTipNeverID, &never);
    for (u16 id : {kHighlightTipTextID, kHighlightTipNeverID, kHighlightTipOKID})
        FrmShowObject(m_hWnd, id);
    // Laid out while it shows (and again when the input panel moves it): moved rows repaint.
    FrmInvalidateObjects(m_hWnd);
}

void CHighlightTipForm::OnClose()
{
    HWND box = GetDlgItem(kHighlightTipNeverID);
    m_doNotShowAgain = box && CtlGetValue(box) ? 1 : 0;
}

CHighlightTipFormPpc::CHighlightTipFormPpc(ReaderPrefs& prefs, CInputPanelWatcher* inputPanel)
    : CHighlightTipForm(prefs, inputPanel), m_menuBar(this, kHighlightTipMenuBarID)
{
}

BOOL CHighlightTipFormPpc::OnInitDialog()
{
    if (!CHighlightTipForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    return FALSE;
}
