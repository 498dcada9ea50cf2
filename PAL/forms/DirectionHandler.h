// The arrow keys as directions, and the objects a form offers them to in turn (the reading
// form's panes and popup, the concordance form's list).
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/GrowArray.h"

enum Direction : u32 {
    kDirectionPageUp = 0,
    kDirectionPageDown = 1,
    kDirectionLineUp = 2,
    kDirectionLineDown = 3,
    kDirectionLeft = 4,
    kDirectionRight = 5,
};

class CDirectionHandler {
public:
    // True when the handler used the direction.
    virtual bool OnDirection(u32 direction) = 0;

protected:
    ~CDirectionHandler() = default;
};

// False for a key other than the four arrow keys.
bool DirectionOfKey(const PalEvent* event, u32* direction);
// Offers an arrow key to every handler of the list in order; true for every arrow key-down,
// also with an empty list. No key that types text is an arrow, so those always pass.
bool DispatchDirectionKey(GrowArray<CDirectionHandler*>* handlers, const PalEvent* event);
