/*
 * Turns Palm-style control calls into messages and window calls on the handle given. Nothing is
 * stored here: the control itself holds its value, range and position. CtlHitControl posts its
 * message, so its effect comes after the caller has gone back to the message loop; the other calls
 * act before they return.
 */
#include "PAL/ApplicationLib/ControlShims.h"

#include <algorithm>

#include "PAL/drawing/DrawState.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"

bool CtlHandleEvent(HWND, const PalEvent*) { return false; }

void CtlHitControl(HWND control)
{
    // The notification code 0 means a click, and lParam carries the handle as a number, from which
    // the application's message filter rebuilds the control.
    PostMessageW(FrmGetActiveForm(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), 0),
                 static_cast<LPARAM>(control.id()));
}

i16 CtlGetValue(HWND control) { return static_cast<i16>(SendMessageW(control, BM_GETCHECK, 0, 0)); }

void CtlSetValue(HWND control, i16 value) { SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0); }

void CtlSetSliderValues(HWND slider, const u16* min, const u16* max, const u16*, const u16* value)
{
    if (min)
        SendMessageW(slider, TBM_SETRANGEMIN, FALSE, *min);
    if (max)
        SendMessageW(slider, TBM_SETRANGEMAX, FALSE, *max);
    if (value)
        SendMessageW(slider, TBM_SETPOS, TRUE, *value);
}

i16 LstGetNumberOfItems(HWND comboBox) { return static_cast<i16>(SendMessageW(comboBox, CB_GETCOUNT, 0, 0)); }

void SclSetScrollBar(HWND bar, i16 value, i16 min, i16 max, i16 pageSize)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = min;
    // A scroll bar stops at nMax - nPage + 1, so the page is added to keep max reachable: max 20
    // and page 5 give nMax 24, and 24 - 5 + 1 is 20.
    si.nMax = (value > max ? value : max) + pageSize - 1;
    si.nPage = static_cast<UINT>(pageSize);
    si.nPos = value;
    SetScrollInfo(bar, SB_CTL, &si, min != max && IsWindowVisible(bar));
    ShowWindow(bar, pageSize == 0 || min == max ? SW_HIDE : SW_SHOW);
}

bool SclHandleEvent(HWND bar, const PalEvent* event)
{
    if (!event || event->eType != sclRepeatEvent)
        return false;
    SendMessageW(bar, SBM_SETPOS, static_cast<WPARAM>(static_cast<std::intptr_t>(event->data.sclRepeat.newValue)), TRUE);
    return true;
}

void WinSetBounds(HWND window, const PalRect* rect)
{
    if (!rect)
        return;
    POINT origin{rect->x, rect->y};
    ClientToScreen(window, &origin);
    int height = rect->height;
    // A form laid out above the input panel keeps the foot of the screen below it, where its
    // menu bar stays: the window reaches on under the panel.
    SIPINFO panel;
    // SipGetInfo needs the structure's size filled in before the call.
    panel.cbSize = sizeof panel;
    // Only a window without a parent is stretched. On a screen 320 high with the panel's top at
    // 214, an origin at 26 and height 200 reach 226, so the height becomes 294.
    if (!GetParent(window) && SipGetInfo(&panel) && (panel.fdwFlags & SIPF_ON) && origin.y + height > panel.rcSipRect.top)
        height = std::max(height, static_cast<int>(host::gdi::Screen().height - origin.y));
    MoveWindow(window, origin.x, origin.y, rect->width, height, FALSE);
}
