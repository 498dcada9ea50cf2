// The data of the selection events, at the offsets of their fields in the event record.
#include "PAL/ApplicationLib/SelectEvents.h"

#include <cstddef>
#include <cstring>

#include "PAL/ApplicationLib/UnalignedField.h"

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
    // Each field where the record keeps it; the rest of the event's data, padding included,
    // stays zero.
    PalEvent event;
    event.eType = popSelectEvent;
    StoreField(event.data.raw, offsetof(PopSelectData, controlID), controlID);
    StoreField(event.data.raw, offsetof(PopSelectData, controlWindow), control);
    StoreField(event.data.raw, offsetof(PopSelectData, listID), listID);
    StoreField(event.data.raw, offsetof(PopSelectData, listWindow), control);
    StoreField(event.data.raw, offsetof(PopSelectData, selection), selection);
    StoreField(event.data.raw, offsetof(PopSelectData, priorSelection), i16(-1));
    return event;
}

PalEvent MakeListSelectEvent(u16 listID, HWND list, i16 selection)
{
    PalEvent event;
    event.eType = lstSelectEvent;
    StoreField(event.data.raw, offsetof(ListSelectData, listID), listID);
    StoreField(event.data.raw, offsetof(ListSelectData, listWindow), list);
    StoreField(event.data.raw, offsetof(ListSelectData, selection), selection);
    return event;
}
