// Palm-style calls on controls: check boxes, sliders, scroll bars, combo-box lists and
// window bounds, over the platform's controls.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/PalRect.h"

// Controls need no PAL handling.
bool CtlHandleEvent(HWND control, const PalEvent* event);
// Posts the control's WM_COMMAND to the active form window, as a tap would.
void CtlHitControl(HWND control);
i16 CtlGetValue(HWND control);
void CtlSetValue(HWND control, i16 value);
// The trackbar's minimum and maximum without redraw, then its position with redraw; a
// null pointer leaves that value.
void CtlSetSliderValues(HWND slider, const u16* min, const u16* max, const u16* pageSize, const u16* value);
i16 LstGetNumberOfItems(HWND comboBox);
// Range min..max + pageSize − 1 (value + pageSize − 1 when value is beyond max), the page
// and the position in one call; the bar is hidden when pageSize is 0 or min = max.
void SclSetScrollBar(HWND bar, i16 value, i16 min, i16 max, i16 pageSize);
// On sclRepeatEvent sets the bar's position to the event's newValue.
bool SclHandleEvent(HWND bar, const PalEvent* event);
// The rectangle's origin is in the window's own client coordinates.
void WinSetBounds(HWND window, const PalRect* rect);
