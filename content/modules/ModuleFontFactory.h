// The font factory of a module's font section: a font object for every family and variant
// the section has entries for.
#pragma once

#include "PAL/drawing/FontInterfaces.h"

class FontTableSection;

class CModuleFontFactory : public CFontFactory {
public:
    explicit CModuleFontFactory(FontTableSection* section) : m_section(section) {}

    // Null when no entry has the key's family (low half) and variant (high half).
    CFont* CreateFont(u32 key) override;

    FontTableSection* Section() const { return m_section; }

private:
    FontTableSection* m_section;
};
