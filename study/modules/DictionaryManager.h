// The reference dictionaries of the selection (a mask over the catalogue's dictionary
// table), in the order opened.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class CDictionaryModule;

class DictionaryManager : public ModuleManagerBase {
public:
    u32 Mask() const { return Selection(); }
    u32 Count() const { return 0; }
    CDictionaryModule* Dictionary(u32) const { return nullptr; }
    // 0xFFFF when no open dictionary has that type.
    u16 IndexOfDatabase(u32) const { return 0xFFFF; }
    CDictionaryModule* FindByDatabase(u32) const { return nullptr; }
};
