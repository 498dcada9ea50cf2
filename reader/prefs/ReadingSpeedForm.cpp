/*
 * Edits the reading speed in the record it was given. Opening puts the stored speed on the slider,
 * and a push of OK reads the slider back into the record; other events leave the record alone.
 */
#include "reader/prefs/ReadingSpeedForm.h"

#include <algorithm>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "host/win/WinUser.h"
#include "reader/prefs/PrefsControls.h"
#include "PAL/forms/LayoutForm.h"

// A speed of 20 becomes 50 and one of 900 becomes 500; values between pass unchanged.
u16 ClampReadingSpeed(u32 speed)
{
    return static_cast<u16>(std::clamp<u32>(speed, kFastestSpeed, kSlowestSpeed));
}

void CReadingSpeedForm::OnOpen()
{
    if (HWND slider = FrmGetObjectPtr(m_hWnd, FrmGetObjectIndex(m_hWnd, kSpeedSlider))) {
        // Only the slider gets the clamped value here; the record keeps its own until OK.
        const u16 value = ClampReadingSpeed(m_prefs->readingSpeed);
        CtlSetSliderValues(slider, &kFastestSpeed, &kSlowestSpeed, nullptr, &value);
    }
    CPALForm::OnOpen();
}

void CReadingSpeedForm::OnUpdate()
{
    FitFormToInputPanel(m_hWnd);
    FitFormToDisplay(m_hWnd);
    CPALForm::OnUpdate();
}

// The slider's position is clamped again: a trackbar told another range must not put a
// speed outside 50 to 500 into the record.
bool CReadingSpeedForm::HandleEvent(PalEvent* event)
{
    if (IsSelectOf(event, kSpeedOK))
        if (HWND slider = FrmGetObjectPtr(m_hWnd, FrmGetObjectIndex(m_hWnd, kSpeedSlider)))
            m_prefs->readingSpeed = ClampReadingSpeed(static_cast<u32>(SendMessageW(slider, TBM_GETPOS, 0, 0)));
    // OK is reported as unhandled even after storing, so that it still ends the run.
    return false;
}

BOOL CReadingSpeedFormPpc::OnInitDialog()
{
    if (!CReadingSpeedForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    return TRUE;
}
