// The Bible image databases of the selection (a mask over the catalogue's image table).
#pragma once

#include "study/modules/ModuleManagerBase.h"

class ImageManager : public ModuleManagerBase {
public:
    u32 Mask() const { return Selection(); }
};
