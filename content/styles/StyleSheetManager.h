// The style-sheet manager: answers every request for the records of a sheet id and
// variant from its providers in order, falls back to variant 1, and remembers the answer.
#pragma once

#include "PAL/system/GrowArray.h"
#include "content/styles/BuiltinStyleProvider.h"

class CStyleSheetManager {
public:
    // Registers the built-in provider as the first of the list.
    CStyleSheetManager();
    virtual ~CStyleSheetManager();
    CStyleSheetManager(const CStyleSheetManager&) = delete;
    CStyleSheetManager& operator=(const CStyleSheetManager&) = delete;

    // Entry 0 of the sheet's stored records, or null when no provider has the sheet (also
    // for an id above 12 or a variant above 3). *count, when given, gets the number of
    // records there are (0 with null).
    virtual const u8* GetStyles(u16 sheetId, u16 variant, u16* count = nullptr);

    // Slots filled already stay as they are.
    bool AddProvider(CStyleProvider* provider);
    // Releases each object of the provider once and empties every slot that held it.
    void RemoveProvider(CStyleProvider* provider);

private:
    GrowArray<CStyleProvider*> m_providers{10};
    CStyleSheet* m_slots[kStyleSheetIdCount][kStyleVariantCount] = {};
    CBuiltinStyleProvider m_builtin;
};
