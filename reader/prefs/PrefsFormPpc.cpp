/*
 * Sizes a preference form to the display after fitting its controls above the input panel, then
 * lays its title across the display's full width.
 */
#include "reader/prefs/PrefsFormPpc.h"

#include "PAL/forms/InputPanelWatcher.h"

PalRect FitFormToDisplay(HWND form)
{
    PalRect whole{};
    WinGetDisplayExtent(&whole.width, &whole.height);
    WinSetBounds(form, &whole);
    return whole;
}

void LayOutPrefsForm(HWND form)
{
    FitFormToInputPanel(form);
    const PalRect title{0, 0, FitFormToDisplay(form).width, 15};
    FrmHideObject(form, kFormTitleControlID);
    FrmSetObjectBounds(form, kFormTitleControlID, &title);
    FrmShowObject(form, kFormTitleControlID);
}
