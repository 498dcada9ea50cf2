// The scroll bar gadget: placing the control, showing the source's range, and scroll events.
#include "PAL/gadgets/ScrollBarGadget.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"

CScrollBarGadget::CScrollBarGadget(CPALForm* form, u16 scrollBarID, CScrollSource* source)
    : CFormGadget(form, scrollBarID), m_source(source), m_controlAdaptor(form, scrollBarID)
{
    SetAdaptor(&m_controlAdaptor);
}

CScrollBarGadget::~CScrollBarGadget()
{
    // An owner may have bound the window part to the dialog control; the control is the
    // dialog's and must outlive the gadget.
    m_controlAdaptor.UnsubclassWindow();
}

HWND CScrollBarGadget::FormWindow() const { return FrmGetFormPtr(m_form->FormID()); }

HWND CScrollBarGadget::ControlWindow() const
{
    HWND formWindow = FormWindow();
    return formWindow ? FrmGetObjectPtr(formWindow, FrmGetObjectIndex(formWindow, m_id)) : HWND();
}

void CScrollBarGadget::UpdateScrollBar()
{
    HWND bar = ControlWindow();
    if (!bar)
        return;
    if (m_source->IsShown(m_id) && m_source->IsScrollable(m_id))
        SclSetScrollBar(bar, m_source->GetValue(m_id), m_source->GetMin(m_id), m_source->GetMax(m_id),
                        m_source->GetPageSize(m_id));
    else
        SclSetScrollBar(bar, 0, 0, 0, 0);
}

void CScrollBarGadget::Update()
{
    PalRect bounds;
    m_source->GetScrollBarBounds(&bounds, m_id);
    HWND formWindow = FormWindow();
    if (IsVisible()) {
        Hide(formWindow);
        SetBounds(formWindow, &bounds);
        Show(formWindow);
    } else {
        SetBounds(formWindow, &bounds);
    }
    // The form lays its gadgets' controls beneath its client window, which would take the
    // pen; this control is live and takes the pen itself, so it goes back on top.
    if (HWND bar = ControlWindow())
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateScrollBar();
}

void CScrollBarGadget::Draw()
{
    if (HWND bar = ControlWindow())
        UpdateWindow(bar);
}

bool CScrollBarGadget::PreviewEvent(PalEvent* event)
{
    if (event->eType != sclRepeatEvent || event->data.sclRepeat.scrollBarID != m_id)
        return false;
    auto delta = static_cast<i16>(event->data.sclRepeat.newValue - event->data.sclRepeat.value);
    if (m_source->ScrollByEvent(event, delta, m_id))
        return true;
    m_source->ScrollBy(delta, m_id);
    return SclHandleEvent(event->data.sclRepeat.scrollBarWindow, event);
}
