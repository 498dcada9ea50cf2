// The selection changes of a combo box and of a list box, as the Pocket PC forms build them
// from their controls' notifications and dispatch them to the form at once.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

constexpr u32 lstSelectEvent = 8;

// popSelectEvent {control, control window, list, list window, selection, prior} and
// lstSelectEvent {list, list window, selection} in the event's data words.
struct PopSelectData {
    u16 controlID;
    HWND controlWindow;
    u16 listID;
    HWND listWindow;
    i16 selection;
    i16 priorSelection;
};
struct ListSelectData {
    u16 listID;
    HWND listWindow;
    i16 selection;
};
PopSelectData PopSelectOf(const PalEvent* event);
ListSelectData ListSelectOf(const PalEvent* event);
// A combo box is its own list: its window stands for both, and there is no prior selection (-1).
PalEvent MakePopSelectEvent(u16 controlID, HWND control, u16 listID, i16 selection);
PalEvent MakeListSelectEvent(u16 listID, HWND list, i16 selection);
