// The data of the selection events, at the offsets of their fields in the event record.
#include "PAL/ApplicationLib/SelectEvents.h"

#include <cstring>

PopSelectData PopSelectOf(const PalEvent* event)
{
    PopSelectData data;
    static_assert(sizeof data <= sizeof event->data.raw);
    std::memcpy(&data, event->data.raw, sizeof data);
    return data;
}

ListSelectData ListSelectOf(const PalEvent* event)
{
    ListSelectData data;
    static_assert(sizeof data <= sizeof event->data.raw);
    std::memcpy(&data, event->data.raw, sizeof data);
    return data;
}

PalEvent MakePopSelectEvent(u16 controlID, HWND control, u16 listID, i16 selection)
{
    PalEvent event;
    event.eType = popSelectEvent;
    PopSelectData data{};  // zero-filled, padding included, as the event's unused bytes are
    data.controlID = controlID;
    data.controlWindow = control;
    data.listID = listID;
    data.listWindow = control;
    data.selection = selection;
    data.priorSelection = -1;
    std::memcpy(event.data.raw, &data, sizeof data);
    return event;
}

PalEvent MakeListSelectEvent(u16 listID, HWND list, i16 selection)
{
    PalEvent event;
    event.eType = lstSelectEvent;
    ListSelectData data{};
    data.listID = listID;
    data.listWindow = list;
    data.selection = selection;
    std::memcpy(event.data.raw, &data, sizeof data);
    return event;
}
