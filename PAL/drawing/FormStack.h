// The open form windows of the draw state, newest last: the order in which forms were
// opened and in which the next one becomes active when the top one closes.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

struct FormStackEntry {
    u16 formID;
    HWND window;
};
static_assert(sizeof(FormStackEntry) == 8);

// The same form id may stand more than once.
class FormStack {
public:
    bool Push(u16 formID, HWND window) { return m_entries.Append(FormStackEntry{formID, window}); }
    // Removes the first entry from the bottom with this form id.
    void RemoveFormID(u16 formID);
    // Removes the entry of this window (a form closes by its window, whatever its id).
    void RemoveWindow(HWND window);
    const FormStackEntry* Top() const;
    // The newest entry of a form id, or null.
    const FormStackEntry* FindFormID(u16 formID) const;
    const FormStackEntry* FindWindow(HWND window) const;
    u32 Count() const { return m_entries.Count(); }

private:
    GrowArray<FormStackEntry> m_entries{10};
};
