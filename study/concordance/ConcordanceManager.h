// A concordance of the selection (the word concordance or the Strong's one), by type code.
// This version opens no concordance: a request leaves the kind unselected, with nothing to
// report.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class ConcordanceManager : public ModuleManagerBase {
public:
    // True when something is open afterwards or nothing was asked for.
    bool Open(u32 selection) { return selection == 0; }
    // A manager closed without clearing keeps its statuses for the error report.
    void Close(bool clearStatus)
    {
        if (clearStatus)
            ForgetStatus();
    }
    bool IsOpen() const { return false; }
    u32 Type() const { return Selection(); }
    // The key type of the word index; "EN" while no module is open.
    u16 KeyType() const { return 0x454E; }
};
