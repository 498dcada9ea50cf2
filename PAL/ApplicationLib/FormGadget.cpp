/*
 * Places a form's gadgets and feeds their input to the form. A gadget enters its form's list when
 * built and leaves it when destroyed, so the form must still exist at that point. Visibility,
 * show, hide and bounds go through the adaptor, which works on a dialog control by its id or on a
 * rectangle of its own. Input goes the other way: a control's window turns pen and key messages
 * into PAL events and gives them to the form's dispatch.
 */
#include "PAL/ApplicationLib/FormGadget.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/ApplicationLib/PALForm.h"

// The field's address is kept so that UiServices() follows the application when it creates or
// deletes the object. Without an application the address is null and UiServices() gives null.
CFormGadget::CFormGadget(CPALForm* form, u16 id)
    : m_id(id), m_form(form), m_ppUiServices(g_pApplication ? g_pApplication->UiServicesField() : nullptr)
{
    m_form->AddGadget(this);
}

CFormGadget::~CFormGadget() { m_form->RemoveGadget(this); }

bool CFormGadget::IsVisible() { return m_adaptor ? m_adaptor->IsVisible() : true; }

// A gadget with no adaptor counts as shown, and a free rectangle (control id 0) answers its own
// flag. A control id that the form's window does not have counts as not shown.
bool CFormGadget::IsShownOnForm() const
{
    if (!m_adaptor)
        return true;
    if (!m_adaptor->ControlID())
        return m_adaptor->IsVisible();
    HWND control = GetDlgItem(FrmGetFormPtr(m_form->FormID()), m_adaptor->ControlID());
    return control && (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & WS_VISIBLE);
}

void CFormGadget::Show(HWND formWindow)
{
    if (m_adaptor)
        m_adaptor->Show(formWindow);
}

void CFormGadget::Hide(HWND formWindow)
{
    if (m_adaptor)
        m_adaptor->Hide(formWindow);
}

void CFormGadget::SetBounds(HWND formWindow, const PalRect* rect)
{
    if (m_adaptor)
        m_adaptor->SetBounds(formWindow, rect);
}

void CFormGadget::GetBounds(HWND formWindow, PalRect* out)
{
    if (m_adaptor)
        m_adaptor->GetBounds(formWindow, out);
    else
        *out = PalRect{};
}

BOOL CControlWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    PalEvent event;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The form expects its own client coordinates: a tap at (3, 4) in a control standing at
        // (20, 50) becomes (23, 54).
        MapWindowPoints(m_hWnd, m_controlForm->m_hWnd, &p, 1);
        event.eType = message == WM_LBUTTONDOWN ? penDownEvent : penUpEvent;
        event.penDown = 1;
        event.screenX = static_cast<i16>(p.x);
        event.screenY = static_cast<i16>(p.y);
        break;
    }
    case WM_KEYDOWN:
        event.eType = keyDownEvent;
        event.data.keyDown.chr = LOWORD(wParam);
        // The high word of lParam holds the key flags, the low word the repeat count.
        event.data.keyDown.keyFlags = HIWORD(static_cast<std::uintptr_t>(lParam));
        event.data.keyDown.repeatCount = LOWORD(static_cast<std::uintptr_t>(lParam));
        break;
    case WM_GETDLGCODE:
        // Keys reach the form as its events first; what it leaves goes to the dialog manager.
        *result = DLGC_WANTALLKEYS;
        return TRUE;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    // A handled event may have deleted the form, so the form is touched again only when the key
    // was left unhandled. An unhandled pen event ends here.
    if (!m_controlForm->DispatchEvent(&event) && message == WM_KEYDOWN)
        m_controlForm->OfferDialogKey(wParam, lParam);
    *result = 0;
    return TRUE;
}

CControlAdaptor::CControlAdaptor(CPALForm* form, u16 controlID) : CControlWnd(form), m_form(form), m_controlID(controlID) {}

bool CControlAdaptor::IsVisible() { return FrmIsObjectVisible(FrmGetFormPtr(m_form->FormID()), m_controlID); }

void CControlAdaptor::Show(HWND formWindow) { FrmShowObject(formWindow, m_controlID); }

void CControlAdaptor::Hide(HWND formWindow) { FrmHideObject(formWindow, m_controlID); }

void CControlAdaptor::SetBounds(HWND formWindow, const PalRect* rect) { FrmSetObjectBounds(formWindow, m_controlID, rect); }

void CControlAdaptor::GetBounds(HWND formWindow, PalRect* out) { FrmGetObjectBounds(formWindow, m_controlID, out); }

// The owner is taken for the design's shape; a region needs nothing of its form.
CRegionAdaptor::CRegionAdaptor(CPALForm*, i16 x, i16 y, i16 width, i16 height)
    : m_bounds{x, y, width, height}
{
}
