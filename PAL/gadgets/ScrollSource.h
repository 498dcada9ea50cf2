// What a scroll bar gadget scrolls: an object that knows its range of positions, the
// current one and a page, and that moves itself when its bar is moved.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/PalRect.h"

// Every operation gets the id of the asking scroll bar, so that one source can serve
// several bars.
class CScrollSource {
public:
    // Moves by delta positions (lines, rows) and redraws.
    virtual void ScrollBy(i16 delta, u16 scrollBarID) = 0;
    // A chance to handle the scroll event itself; false lets the gadget call ScrollBy.
    virtual bool ScrollByEvent(const PalEvent* event, i16 delta, u16 scrollBarID) = 0;
    // Where the bar goes, in form coordinates.
    virtual void GetScrollBarBounds(PalRect* out, u16 scrollBarID) = 0;
    virtual bool IsScrollable(u16 scrollBarID) = 0;
    // False while the form hides the source (a closed pane): its bar is hidden with it.
    virtual bool IsShown(u16 scrollBarID) = 0;
    virtual i16 GetValue(u16 scrollBarID) = 0;
    virtual void SetValue(i16 value, u16 scrollBarID) = 0;
    virtual i16 GetMin(u16 scrollBarID) = 0;
    // The greatest position.
    virtual i16 GetMax(u16 scrollBarID) = 0;
    virtual i16 GetPageSize(u16 scrollBarID) = 0;

protected:
    // Sources are never deleted through this interface.
    ~CScrollSource() = default;
};
