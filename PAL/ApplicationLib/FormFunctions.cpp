/*
 * Switches, closes and sizes forms and works on their controls. FrmGotoForm and FrmUpdateForm only
 * queue events, which take effect when the message loop reaches them, while FrmCloseAllForms sends
 * its close events directly and returns once the form stack is empty. An object index is the same
 * number as the control id, so the object calls find their control with GetDlgItem.
 */
#include "PAL/ApplicationLib/FormFunctions.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "host/gdi/WinGdi.h"
#include "host/win/WinUser.h"

namespace {

void PostFormEvent(u32 type, u16 formID)
{
    PalEvent event;
    event.eType = type;
    // The id goes in through the frmOpen member whatever the type, so this suits only events whose
    // form id is read from that place.
    event.data.frmOpen.formID = formID;
    EvtAddEventToQueue(&event);
}

}  // namespace

void FrmGotoForm(u16 formID)
{
    // The order matters: the old form is asked to close first, and the load must come before the
    // open, since the message filter looks up the open event's window by form id and drops the
    // event when there is none. With no form open, only the load and open are posted.
    if (const FormStackEntry* top = TheDrawState().Forms().Top())
        PostFormEvent(frmCloseEvent, top->formID);
    PostFormEvent(frmLoadEvent, formID);
    PostFormEvent(frmOpenEvent, formID);
}

void FrmFitToDisplay(HWND formWindow, i16* width, i16* height)
{
    WinGetDisplayExtent(width, height);
    const PalRect form{0, 0, *width, *height};
    WinSetBounds(formWindow, &form);
    if (HWND title = GetDlgItem(formWindow, kFormTitleControlID)) {
        // The title is hidden during the move because FrmSetObjectBounds does not repaint; showing
        // it again draws it in its new place.
        ShowWindow(title, SW_HIDE);
        const PalRect band{0, 0, *width, 15};
        FrmSetObjectBounds(formWindow, kFormTitleControlID, &band);
        ShowWindow(title, SW_SHOW);
    }
}

void FrmUpdateForm(u16 formID, u16 updateCode)
{
    PalEvent event;
    event.eType = frmUpdateEvent;
    event.data.frmUpdate.formID = formID;
    event.data.frmUpdate.updateCode = updateCode;
    EvtAddEventToQueue(&event);
}

void FrmCloseAllForms()
{
    while (const FormStackEntry* top = TheDrawState().Forms().Top()) {
        // Copied out of the entry, which may have left the stack once the close event has been
        // handled.
        HWND window = top->window;
        PalEvent close;
        close.eType = frmCloseEvent;
        close.data.frmClose.formID = top->formID;
        // A form's window frees the copy it is sent; a window that is no form would not.
        CPALForm* form = g_pApplication ? g_pApplication->FindFormByWindow(window) : nullptr;
        // Sent, not posted, so the form handles its close before the forced removal below. If no
        // copy can be made, the form goes by force alone.
        if (PalEvent* copy = form ? NewQueuedEvent(close) : nullptr)
            SendMessageW(window, kPalEventMessage, kPalEventTag, reinterpret_cast<LPARAM>(copy));
        // A form that took its close event without leaving must not keep the loop going.
        EraseFormByForce(window);
    }
}

HWND FrmGetFirstForm()
{
    const FormStackEntry* top = TheDrawState().Forms().Top();
    return top ? top->window : HWND();
}

void FrmEraseForm(HWND formWindow)
{
    // Paints still waiting are carried out first, so that they do not land on the whitened area
    // afterwards.
    UpdateWindow(formWindow);
    HWND client = GetDlgItem(formWindow, kFormClientWindowID);
    if (!client)
        return;
    HDC dc = GetWindowDC(client);
    RECT clientRect;
    GetClientRect(client, &clientRect);
    IntersectClipRect(dc, clientRect.left, clientRect.top, clientRect.right, clientRect.bottom);
    for (HWND sibling = GetWindow(client, GW_HWNDFIRST); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // Visible siblings are cut out of the clip region, so the white fill does not cover
        // controls lying over the drawing area.
        if (sibling == client || !IsWindowVisible(sibling))
            continue;
        RECT r;
        GetWindowRect(sibling, &r);
        // The null window stands for the screen, and the count of 2 maps both corners of the
        // rectangle.
        MapWindowPoints(HWND(), client, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    RECT box;
    if (GetClipBox(dc, &box) != NULLREGION)
        FillRect(dc, &clientRect, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(client, dc);
}

u16 FrmGetObjectIndex(HWND, u16 id) { return id; }

HWND FrmGetObjectPtr(HWND formWindow, u16 index) { return GetDlgItem(formWindow, index); }

void FrmGetObjectBounds(HWND formWindow, u16 index, PalRect* out)
{
    HWND control = GetDlgItem(formWindow, index);
    // A missing control yields an empty rectangle at 0, 0.
    RECT r{};
    if (control) {
        GetClientRect(control, &r);
        // The control's client area is what gets measured, so its borders are not included.
        MapWindowPoints(control, formWindow, reinterpret_cast<POINT*>(&r), 2);
    }
    *out = ToPalRect(r);
}

void FrmSetObjectBounds(HWND formWindow, u16 index, const PalRect* rect)
{
    // The move does not repaint, so the caller must show or invalidate the control to make it
    // appear in its new place.
    if (HWND control = GetDlgItem(formWindow, index))
        MoveWindow(control, rect->x, rect->y, rect->width, rect->height, FALSE);
}

void FrmShowObject(HWND formWindow, u16 index)
{
    if (HWND control = GetDlgItem(formWindow, index))
        ShowWindow(control, SW_SHOW);
}

void FrmInvalidateObjects(HWND formWindow)
{
    // Only direct children are marked, not the form's own window; they repaint when their paint
    // messages arrive.
    for (HWND child = GetWindow(formWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        InvalidateRect(child, nullptr, TRUE);
}

void FrmHideObject(HWND formWindow, u16 index)
{
    if (HWND control = GetDlgItem(formWindow, index))
        ShowWindow(control, SW_HIDE);
}

bool FrmIsObjectVisible(HWND formWindow, u16 index)
{
    HWND control = GetDlgItem(formWindow, index);
    // IsWindowVisible also asks the parents, so a control on a hidden form counts as not visible,
    // whatever its own state.
    return control && IsWindowVisible(control);
}
