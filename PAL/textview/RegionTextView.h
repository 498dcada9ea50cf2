// The two text views that forms make: one over a free rectangle that its owner places,
// one over a placeholder control of the form's dialog.
#pragma once

#include "PAL/textview/TextView.h"

class CRegionTextView : public CTextView {
public:
    // Placed later with SetBounds; visible from the start.
    CRegionTextView(CPALForm* form, u16 gadgetID, u16 scrollBarID, u16 growStep);

private:
    CRegionAdaptor m_region;
};

class CControlTextView : public CTextView {
public:
    CControlTextView(CPALForm* form, u16 gadgetID, u16 scrollBarID, u16 growStep);
    // The control's window is released first: the control is the dialog's.
    ~CControlTextView() override;

private:
    CControlAdaptor m_control;
};
