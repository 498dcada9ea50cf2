// The font manager: factories asked in registration order on a cache miss, a family that
// none serves falling back to family 0 of the same variant and at last to (0, 0).
#include "PAL/drawing/FontManager.h"

#include <new>

#include "PAL/drawing/PalErrorBox.h"
#include "PAL/drawing/ResourceFonts.h"
#include "PAL/drawing/TrueTypeFamilies.h"

namespace {

bool InCache(u16 family, u16 variant) { return family < kFontFamilyCount && variant < kFontVariantCount; }

}  // namespace

CFontManager::CFontManager()
{
    m_resourceFactory = new (std::nothrow) CResourceFontFactory;
    m_trueTypeFactory = new (std::nothrow) CTrueTypeFontFactory;
    if (m_resourceFactory)
        AddFactory(m_resourceFactory);
    if (m_trueTypeFactory)
        AddFactory(m_trueTypeFactory);
}

// RemoveFactory takes the entry off the list, which is what ends the loop. The cached fonts must
// be released before the factories are deleted and while this object still stands, because they
// give their ids back through it as their allocator.
CFontManager::~CFontManager()
{
    while (m_factories.Count() > 0)
        RemoveFactory(m_factories[0]);
    delete m_resourceFactory;
    delete m_trueTypeFactory;
}

// The first factory whose font also passes Init wins. A font that fails Init is ended through
// Release, as its destructor is protected, and the next factory is asked. Null means that none
// could serve the key.
CFont* CFontManager::MakeFont(u32 key)
{
    for (CFontFactory* factory : m_factories) {
        CFont* font = factory->CreateFont(key);
        if (!font)
            continue;
        if (font->Init(this))
            return font;
        font->Release();
    }
    return nullptr;
}

void CFontManager::SelectFont(CUiServices* ui, const FontSpec* spec)
{
    // Family and variant may come from module data: anything outside the cache is (0, 0).
    FontSpec request = *spec;
    if (!InCache(request.family, request.variant))
        request.family = request.variant = 0;
    CFont*& cell = m_cache[request.family][request.variant];
    if (!cell) {
        // For a request of (5, 2) the keys tried are 0x00020005, then 0x00020000 for (0, 2), then
        // 0 for (0, 0). Whatever is found is stored under [5][2] as an object of that cell alone,
        // so clearing one cell can't harm another. If all fail the cell stays null and the next
        // request searches again.
        u32 requested = MakeFontKey(request.family, request.variant);
        u32 served = requested;
        cell = MakeFont(served);
        if (!cell && request.family != 0) {
            served = MakeFontKey(0, request.variant);
            cell = MakeFont(served);
        }
        // The resource font of (0, 0) ends the search, so that every request gets a font.
        if (!cell && served != MakeFontKey(0, 0)) {
            served = MakeFontKey(0, 0);
            cell = MakeFont(served);
        }
        m_fallback[request.family][request.variant] = cell && served != requested ? 1 : 0;
    }
    m_currentFamily = request.family;
    m_currentVariant = request.variant;
    // The font gets the request, not the key that was served: a resource font standing in for
    // variant 3 still sees that variant and picks its text route by it.
    if (cell)
        cell->Select(ui, &request);
}

i16 CFontManager::CharWidth(CUiServices* ui, char ch)
{
    // The current pair needs no range check, since SelectFont is the one place that sets it, after
    // InCache.
    CFont* font = m_cache[m_currentFamily][m_currentVariant];
    return font ? font->CharWidth(ui, ch) : 0;
}

i16 CFontManager::CharsWidth(CUiServices* ui, const char* text, i16 len)
{
    CFont* font = m_cache[m_currentFamily][m_currentVariant];
    return font ? font->CharsWidth(ui, text, len) : 0;
}

void CFontManager::DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y)
{
    if (CFont* font = m_cache[m_currentFamily][m_currentVariant])
        font->DrawChars(ui, text, len, x, y);
}

void CFontManager::ClearCell(u16 family, u16 variant)
{
    CFont*& cell = m_cache[family][variant];
    if (cell)
        cell->Release();
    cell = nullptr;
    m_fallback[family][variant] = 0;
}

// False leaves the cache as it was. Fonts found under their own key stay cached even if the new
// factory could serve them too, and empty cells need no clearing because the next request searches
// for them anyway.
bool CFontManager::AddFactory(CFontFactory* factory)
{
    if (!m_factories.Append(factory))
        return false;
    for (u16 family = 0; family < kFontFamilyCount; ++family) {
        for (u16 variant = 0; variant < kFontVariantCount; ++variant) {
            if (m_fallback[family][variant])
                ClearCell(family, variant);
        }
    }
    return true;
}

// Goes by the factory each font reports, not by the key. Its fonts are released first, then its
// first entry leaves the list; the fonts of other factories stay cached.
void CFontManager::RemoveFactory(CFontFactory* factory)
{
    for (u16 family = 0; family < kFontFamilyCount; ++family) {
        for (u16 variant = 0; variant < kFontVariantCount; ++variant) {
            CFont* cell = m_cache[family][variant];
            if (cell && cell->GetFactory() == factory)
                ClearCell(family, variant);
        }
    }
    for (u32 i = 0; i < m_factories.Count(); ++i) {
        if (m_factories[i] == factory) {
            m_factories.Remove(i);
            return;
        }
    }
}

// Hands out the lowest free id; a set bit means taken, and 16 bytes of 8 bits cover 128..255. With
// byte 0 at 0xFF and byte 1 at 0x05, bit 1 of byte 1 is free, so the id is 128 + 8 + 1 = 137.
u16 CFontManager::Allocate()
{
    for (u16 byte = 0; byte < sizeof m_idBitmap; ++byte) {
        // Skipping full bytes also guarantees that the bit search below finds a clear bit and
        // ends.
        if (m_idBitmap[byte] == 0xFF)
            continue;
        u16 bit = 0;
        while (m_idBitmap[byte] & (1u << bit))
            ++bit;
        m_idBitmap[byte] = static_cast<u8>(m_idBitmap[byte] | (1u << bit));
        return static_cast<u16>(128 + byte * 8 + bit);
    }
    PalErrorBox(0, "Too many custom fonts defined!", "Font Manager", "Call Orvane for support.");
    return 0;
}

void CFontManager::Free(u16 id)
{
    if (id < 128 || id > 255)
        return;
    // The reverse of Allocate: id 137 gives n = 9, which is bit 1 of byte 1. Freeing an id that is
    // already free changes nothing.
    u16 n = static_cast<u16>(id - 128);
    m_idBitmap[n / 8] = static_cast<u8>(m_idBitmap[n / 8] & ~(1u << (n % 8)));
}

const CFont* CFontManager::CachedFont(u16 family, u16 variant) const
{
    return InCache(family, variant) ? m_cache[family][variant] : nullptr;
}

bool CFontManager::IsFallback(u16 family, u16 variant) const
{
    return InCache(family, variant) && m_fallback[family][variant];
}
