// The Strong's lexicon of the selection, by type code.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class StrongsLexiconManager : public ModuleManagerBase {
public:
    u32 Type() const { return Selection(); }
};
