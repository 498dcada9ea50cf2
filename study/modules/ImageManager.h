// The Bible image databases of the selection (a mask over the catalogue's image table).
#pragma once

#include "study/modules/ModuleManagerBase.h"

class ImageManager : public ModuleManagerBase {
public:
    u32 Mask() const { return Selection(); }
    // How many image modules are open.
    i32 OpenCount() const { return 0; }
    bool HasImagesForVerse(u16) const { return false; }
};
