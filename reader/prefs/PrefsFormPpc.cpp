#include "reader/prefs/PrefsFormPpc.h"

void LayOutPrefsForm(HWND form)
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect whole{0, 0, w, h};
    WinSetBounds(form, &whole);
    const PalRect title{0, 0, w, 15};
    FrmHideObject(form, kFormTitleControlID);
    FrmSetObjectBounds(form, kFormTitleControlID, &title);
    FrmShowObject(form, kFormTitleControlID);
}
