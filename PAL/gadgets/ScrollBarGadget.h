// The gadget over a form's scroll-bar control: it places the control, shows its source's
// range in it, and turns the form's scroll events for the control into calls on the source.
#pragma once

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/gadgets/ScrollSource.h"

class CScrollBarGadget : public CFormGadget {
public:
    // The gadget id is the control's id; the source is not owned.
    CScrollBarGadget(CPALForm* form, u16 scrollBarID, CScrollSource* source);
    ~CScrollBarGadget() override;

    // Shows the source's range, page and position in the control, or hides the control
    // when there is nothing to scroll or the source is hidden. The owner calls it after every
    // change of these.
    void UpdateScrollBar();

    void Update() override;
    void Draw() override;
    bool PreviewEvent(PalEvent* event) override;

private:
    HWND FormWindow() const;
    HWND ControlWindow() const;

    CScrollSource* m_source;
    CControlAdaptor m_controlAdaptor;
};
