// One concordance of the selection (the word concordance or the Strong's one), opened by type
// code through the open-database cache, and only in the concordance mode.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class CConcordanceModule;
struct DatabaseListEntry;

class ConcordanceManager {
public:
    ConcordanceManager();
    ~ConcordanceManager() = default;
    ConcordanceManager(const ConcordanceManager&) = delete;
    ConcordanceManager& operator=(const ConcordanceManager&) = delete;

    // True when the module opened or nothing was to be opened (type 0, or another mode);
    // false with the reason in Status().
    bool Open(u32 type);
    void Close(bool clearStatus);
    bool OpenModule(const DatabaseListEntry* entry);

    // Never null: the shared empty module while none is open.
    CConcordanceModule* Module() const { return m_module; }
    bool IsOpen() const;
    u16 Status() const { return m_status; }
    // The type asked for by the last open; 0 when none is open.
    u32 Selection() const { return m_type; }
    u32 Type() const { return m_type; }
    // The key type of the open module's word index; "EN" when it has none.
    u16 KeyType() const;
    // The open module's book table (native words), null while none is open.
    ::BookTable BookTable() const;

    // The empty module all managers share; it has no database, so every look-up skips it.
    static CConcordanceModule& EmptyModule();

private:
    CConcordanceModule* m_module;
    u16 m_status = 0;
    u32 m_type = 0;
};
