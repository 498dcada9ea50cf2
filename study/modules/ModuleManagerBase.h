// What every module manager of the study tools keeps: the status of its last open, the
// status of each part it tried, and the selection value (type code, mask or group id) of
// what is open. The managers of this version open no module: a request leaves its kind
// unselected, with nothing to report.
#pragma once

#include "PAL/ApplicationLib/GrowArray.h"
#include "PAL/ApplicationLib/PalEvent.h"

// One part a manager tried to open, and how that went.
struct ModuleStatusEntry {
    u32 key;  // the part's type code, or a dictionary's second type
    u16 status;
    u16 reserved;
};
static_assert(sizeof(ModuleStatusEntry) == 8);

class ModuleManagerBase {
public:
    ModuleManagerBase() = default;
    ModuleManagerBase(const ModuleManagerBase&) = delete;
    ModuleManagerBase& operator=(const ModuleManagerBase&) = delete;

    // True when something is open afterwards or nothing was asked for.
    bool Open(u32 selection) { return selection == 0; }
    // A manager closed without clearing keeps its statuses for the error report.
    void Close(bool clearStatus)
    {
        if (!clearStatus)
            return;
        m_status = 0;
        m_statusList.Resize(0);
    }

    u16 Status() const { return m_status; }
    const GrowArray<ModuleStatusEntry>& StatusList() const { return m_statusList; }
    // The value that selects what is open now; 0 when nothing is.
    u32 Selection() const { return 0; }
    bool IsOpen() const { return false; }

private:
    u16 m_status = 0;
    GrowArray<ModuleStatusEntry> m_statusList{10};
};
