// What every module manager of the study tools keeps: the status of its last open, the
// status of each part it tried, and the selection value (type code, mask or group id) of
// what is open, with the steps of an open that the kinds share.
#pragma once

#include "PAL/system/GrowArray.h"
#include "PAL/system/PalTypes.h"
#include "content/databases/DatabaseListEntry.h"
#include "content/sources/InstalledModule.h"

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

    u16 Status() const { return m_status; }
    const GrowArray<ModuleStatusEntry>& StatusList() const { return m_statusList; }
    // The value that selects what is open now; 0 when nothing is.
    u32 Selection() const { return m_selection; }

protected:
    ~ModuleManagerBase() = default;

    // Starts an open of `selection`: clears the statuses and remembers it. False when there
    // is nothing to open: the value is 0, or the program is not in its reader mode.
    bool BeginOpen(u32 selection);
    // The installed database of a part, checked against the part's version range: 0 with the
    // entry (and its list index) filled in, or the part's status.
    static u16 FindPart(u32 creator, u32 type, u16 minVersion, u16 maxVersion, DatabaseListEntry* out,
                        u16* indexOut = nullptr);
    // Notes a part's status in the list; a failure other than "not installed" marks the
    // whole open as partly failed.
    void RecordPart(u32 key, u16 status);
    // Ends an open of several parts: true when one is open; otherwise a status that says why
    // (every part missing when no other failure was seen) and the selection forgotten.
    bool FinishOpen(bool anyOpen);
    void ForgetStatus();

    // The parts of a mask: row i of the table for each set bit i below 32 and the row count.
    // openRow(i, entry) opens a row found installed and gives its status; keyOf(row) is the
    // key of its status entry.
    template <typename Row, typename KeyOf, typename OpenRow>
    void OpenMaskedRows(u32 creator, const Row* table, u16 count, u32 mask, KeyOf keyOf, OpenRow openRow)
    {
        for (u16 i = 0; i < count && i < 32; ++i) {
            if (!(mask >> i & 1))
                continue;
            DatabaseListEntry entry{};
            u16 status = FindPart(creator, table[i].type, table[i].minVersion, table[i].maxVersion, &entry);
            if (status == 0)
                status = openRow(i, entry);
            RecordPart(keyOf(table[i]), status);
        }
    }

    // Gives the cache's modules back, the last opened first, and empties the list.
    template <typename Module>
    static void ReleaseModules(GrowArray<Module*>& modules)
    {
        for (u32 i = modules.Count(); i-- > 0;)
            ReleaseToCache(modules[i]);
        modules.Resize(0);
    }

    u16 m_status = 0;
    u32 m_selection = 0;

private:
    GrowArray<ModuleStatusEntry> m_statusList{10};
};
