// The command toolbar's place: shown as the settings want, at the top or the bottom.
#include "reader/mainform/ReadingCommandBar.h"

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "reader/app/ReaderApp.h"

bool IsCommandBarWanted(u32 setting, bool panelShown, u32 readingState, u32 readingMode)
{
    const bool wanted = setting == kToolbarShow || (setting == kToolbarAutoShow && !panelShown);
    return wanted && !(readingState != kReadingStopped && readingMode == kReadingManual);
}

void CReadingCommandBar::Open()
{
    SetBackgroundColor(kCommandBarBackground);
    i16 height = kReadingToolbarHeight;
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(1, 1, &height);
    SetRowHeight(0, static_cast<u16>(height));
}

void CReadingCommandBar::Layout(CReaderApp* app)
{
    const ReaderPrefs& prefs = app->Prefs();
    CInputPanelWatcher* panel = app->InputPanelWatcher();
    HWND formWindow = Form()->GetSafeHwnd();
    if (!IsCommandBarWanted(prefs.commandToolbar, panel && panel->IsPanelShown(), app->ReadingState(),
                            prefs.readingMode)) {
        Hide(formWindow);
        return;
    }
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    SetBackgroundColor(kCommandBarBackground);
    for (u16 row = 0; row < RowCount(); ++row)
        for (u16 i = 0; ButtonRecord* button = GetButton(i, row); ++i)
            button->backColor = kCommandBarBackground;
    const i16 y = prefs.toolbarPosition == kToolbarTop ? 1 : static_cast<i16>(height - kReadingToolbarHeight);
    m_barRect = PalRect{2, y, static_cast<i16>(width - 4), static_cast<i16>(kReadingToolbarHeight)};
    SetBounds(formWindow, &m_barRect);
    Show(formWindow);
}
