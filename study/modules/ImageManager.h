// The Bible image databases of the selection (a mask over the catalogue's image table), and
// whether a verse has pictures in any of them.
#pragma once

#include "study/modules/ModuleManagerBase.h"

class CImageModule;

class ImageManager : public ModuleManagerBase {
public:
    ImageManager() = default;
    ~ImageManager() { Close(true); }

    // Opens descriptor i of the table for each set bit i; a module made for another screen
    // stays open and is reported by its part status.
    bool Open(u32 mask);
    void Close(bool clearStatus);
    bool IsOpen() const { return m_modules.Count() > 0; }
    u32 Mask() const { return Selection(); }
    // How many image modules are open.
    u32 OpenCount() const { return m_modules.Count(); }
    CImageModule* Module(u32 index) const { return index < m_modules.Count() ? m_modules[index] : nullptr; }
    bool HasImagesForVerse(u16 verse) const;

private:
    GrowArray<CImageModule*> m_modules{10};  // one cache reference each
};
