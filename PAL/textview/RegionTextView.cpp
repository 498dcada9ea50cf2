/*
 * Builds the two text views by pointing the base class at an adaptor member, from which
 * CTextView::Update takes the bounds.
 */
#include "PAL/textview/RegionTextView.h"

CRegionTextView::CRegionTextView(CPALForm* form, u16 gadgetID, u16 scrollBarID, u16 growStep)
    : CTextView(form, gadgetID, scrollBarID, growStep), m_region(form, 0, 0, 0, 0)
{
    // Called in the body because members are constructed after the base.
    SetAdaptor(&m_region);
}

CControlTextView::CControlTextView(CPALForm* form, u16 gadgetID, u16 scrollBarID, u16 growStep)
    : CTextView(form, gadgetID, scrollBarID, growStep), m_control(form, gadgetID)
{
    SetAdaptor(&m_control);
}

CControlTextView::~CControlTextView() { m_control.UnsubclassWindow(); }
