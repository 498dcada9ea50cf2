// The font manager: turns a FontSpec into a font object from the registered factories,
// caches it by family and variant, and forwards measuring and drawing to the current one.
#pragma once

#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/system/GrowArray.h"

class CResourceFontFactory;
class CTrueTypeFontFactory;

class CFontManager : public CFontIdAllocator {
public:
    // Registers the resource factory and then the TrueType factory, the first two of the list.
    CFontManager();
    virtual ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // A family or variant outside the cache is asked for as (0, 0).
    virtual void SelectFont(CUiServices* ui, const FontSpec* spec);
    // With no font for the current key (nothing selected yet, or its font released since)
    // the widths are 0 and nothing is drawn.
    virtual i16 CharWidth(CUiServices* ui, char ch);
    virtual i16 CharsWidth(CUiServices* ui, const char* text, i16 len);
    virtual void DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y);

    // Fonts cached by fallback are dropped so that the next request asks the new factory too.
    bool AddFactory(CFontFactory* factory);
    // Releases every cached font the factory made, under whatever key it is cached.
    void RemoveFactory(CFontFactory* factory);

    u16 Allocate() override;
    void Free(u16 id) override;

    // What the cache holds for a key (null when empty), and whether it was a fallback.
    const CFont* CachedFont(u16 family, u16 variant) const;
    bool IsFallback(u16 family, u16 variant) const;
    u32 FactoryCount() const { return m_factories.Count(); }

private:
    CFont* MakeFont(u32 key);
    void ClearCell(u16 family, u16 variant);

    GrowArray<CFontFactory*> m_factories{10};
    CFont* m_cache[kFontFamilyCount][kFontVariantCount] = {};
    u8 m_idBitmap[16] = {};
    u16 m_currentFamily = 0;
    u16 m_currentVariant = 0;
    u8 m_fallback[kFontFamilyCount][kFontVariantCount] = {};
    CResourceFontFactory* m_resourceFactory = nullptr;
    CTrueTypeFontFactory* m_trueTypeFactory = nullptr;
};
