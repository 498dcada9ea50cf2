// The interfaces behind the style-sheet manager: providers that serve style sheets by sheet
// id and variant, and the style objects they hand out.
#pragma once

#include "PAL/system/PalTypes.h"

class CStyleProvider;

class CStyleSheet {
public:
    virtual CStyleProvider* GetOwner() = 0;
    virtual void Release() = 0;
    // Entry 0 of the sheet's records in stored (big-endian) form.
    virtual const u8* GetStyles() = 0;
    // How many records follow, so that no caller reads past the sheet.
    virtual u16 StyleCount() = 0;

protected:
    ~CStyleSheet() = default;
};

class CStyleProvider {
public:
    // The sheet of that id and variant, or null when this provider has none.
    virtual CStyleSheet* GetSheet(u16 sheetId, u16 variant) = 0;

protected:
    ~CStyleProvider() = default;
};
