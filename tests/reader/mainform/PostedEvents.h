// Input a test queues for the running program as the event loop would see it.
#pragma once

#include "PAL/ApplicationLib/EventQueue.h"

inline void PostMenuCommand(u16 command)
{
    PalEvent event;
    event.eType = menuEvent;
    event.data.menu.itemID = command;
    EvtAddEventToQueue(&event);
}

inline void PostKeyDown(u16 key)
{
    PalEvent event;
    event.eType = keyDownEvent;
    event.data.keyDown.chr = key;
    EvtAddEventToQueue(&event);
}
