// The arrow keys as directions, offered to a form's handlers.
#include "PAL/forms/DirectionHandler.h"

#include "host/win/WinConstants.h"

// Up and down give the page directions; the line directions are not produced here. For other keys
// *direction is left untouched.
bool DirectionOfKey(const PalEvent* event, u32* direction)
{
    switch (event->data.keyDown.chr) {
    case VK_LEFT: *direction = kDirectionLeft; return true;
    case VK_UP: *direction = kDirectionPageUp; return true;
    case VK_RIGHT: *direction = kDirectionRight; return true;
    case VK_DOWN: *direction = kDirectionPageDown; return true;
    default: return false;
    }
}

bool DispatchDirectionKey(GrowArray<CDirectionHandler*>* handlers, const PalEvent* event)
{
    // Tested first because the key data is only meaningful in a key-down event.
    if (event->eType != keyDownEvent)
        return false;
    u32 direction = 0;
    if (!DirectionOfKey(event, &direction))
        return false;
    // A handler's result is ignored, so one that used the direction does not keep it from the
    // next.
    for (u32 i = 0; i < handlers->Count(); ++i)
        (*handlers)[i]->OnDirection(direction);
    return true;
}
