// The resource font factory and its one font object: the plain text of the program, drawn
// in the standard fonts for the two larger sizes and in ZELF fonts for the rest.
#pragma once

#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"

class CResourceFontFactory : public CFontFactory {
public:
    // A resource font for key (0, 0), null for any other key.
    CFont* CreateFont(u32 key) override;
};

// The ZELF record of a size and style.
constexpr u16 ResourceFontRecordId(u16 sizeIndex, bool bold, bool italic)
{
    return italic ? static_cast<u16>(1024 + 2 * sizeIndex + bold) : static_cast<u16>(1000 + (sizeIndex > 0 ? 2 : 0) + bold);
}

class CResourceFont : public CFont {
public:
    explicit CResourceFont(CFontFactory* factory) : m_factory(factory) {}

    CFontFactory* GetFactory() override { return m_factory; }
    bool Init(CFontIdAllocator* allocator) override;
    void Release() override;
    void Select(CUiServices* ui, const FontSpec* spec) override;
    i16 CharWidth(CUiServices* ui, char ch) override;
    i16 CharsWidth(CUiServices* ui, const char* text, i16 len) override;
    void DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y) override;

    // The font id of a size and style: -1 until it is made, a custom id, or the standard
    // font of its weight when no platform font or id could be had.
    i16 StyleFontId(const FontSpec& spec) const;

protected:
    ~CResourceFont() override = default;

private:
    // Polytonic Greek text goes through the narrow text table, everything else the code page.
    enum class TextRoute { CodePage, NarrowTable };

    i16 MakeFont(u16 recordId, bool bold);

    CFontFactory* m_factory;
    CFontIdAllocator* m_allocator = nullptr;
    TextRoute m_route = TextRoute::CodePage;
    i16 m_ids[2][kFontSizeCount] = {};        // upright, [bold][size index]
    i16 m_italicIds[2][kFontSizeCount] = {};  // [bold][size index]
};
