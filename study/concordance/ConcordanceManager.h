// A concordance of the selection (the word concordance or the Strong's one), by type code.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class ConcordanceManager : public ModuleManagerBase {
public:
    u32 Type() const { return Selection(); }
    // The key type of the word index; "EN" while no module is open.
    u16 KeyType() const { return 0x454E; }
};
