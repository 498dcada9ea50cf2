// The Palm-style form functions: going to a form, updates, closing every form, erasing,
// and the objects of a form reached by their control ids.
#pragma once

#include "PAL/system/PalRect.h"
#include "PAL/system/PalTypes.h"

void FrmGotoForm(u16 formID);
void FrmUpdateForm(u16 formID, u16 updateCode);
// Closes every open form, top first, each by a synchronous close event.
void FrmCloseAllForms();
HWND FrmGetFirstForm();
// The form set to the whole display and its title bar (control 9040), when it has one, to
// the band at its top; the display's extent out.
void FrmFitToDisplay(HWND formWindow, i16* width, i16* height);
// Paints the form's client window white where no visible control covers it.
void FrmEraseForm(HWND formWindow);

// The object index of a control is its control id.
u16 FrmGetObjectIndex(HWND formWindow, u16 id);
HWND FrmGetObjectPtr(HWND formWindow, u16 index);
void FrmGetObjectBounds(HWND formWindow, u16 index, PalRect* out);
void FrmSetObjectBounds(HWND formWindow, u16 index, const PalRect* rect);
void FrmShowObject(HWND formWindow, u16 index);
void FrmHideObject(HWND formWindow, u16 index);
// Every object of a form laid out while it shows paints again where it now stands.
void FrmInvalidateObjects(HWND formWindow);
bool FrmIsObjectVisible(HWND formWindow, u16 index);
