// The arrow keys as directions, offered to a form's handlers.
#include "PAL/forms/DirectionHandler.h"

bool DirectionOfKey(const PalEvent* event, u32* direction)
{
    switch (event->data.keyDown.chr) {
    case 37: *direction = kDirectionLeft; return true;
    case 38: *direction = kDirectionPageUp; return true;
    case 39: *direction = kDirectionRight; return true;
    case 40: *direction = kDirectionPageDown; return true;
    default: return false;
    }
}

bool DispatchDirectionKey(GrowArray<CDirectionHandler*>* handlers, const PalEvent* event)
{
    if (event->eType != keyDownEvent)
        return false;
    u32 direction = 0;
    if (!DirectionOfKey(event, &direction))
        return false;
    for (u32 i = 0; i < handlers->Count(); ++i)
        (*handlers)[i]->OnDirection(direction);
    return true;
}
