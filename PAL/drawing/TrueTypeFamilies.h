// The TrueType factory and its font objects: one family object per key of the face table,
// making one platform font per size index and style on first use.
#pragma once

#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"
#include "PAL/drawing/TrueTypeFaces.h"

class CTrueTypeFontFactory : public CFontFactory {
public:
    // Null for a key outside the face table, and when memory runs out.
    CFont* CreateFont(u32 key) override;
};

class CTrueTypeFontFamily : public CFont {
public:
    CTrueTypeFontFamily(CFontFactory* factory, const TrueTypeFace& face) : m_factory(factory), m_face(face) {}

    CFontFactory* GetFactory() override { return m_factory; }
    bool Init(CFontIdAllocator* allocator) override;
    void Release() override;
    void Select(CUiServices* ui, const FontSpec* spec) override;
    i16 CharWidth(CUiServices* ui, char ch) override;
    i16 CharsWidth(CUiServices* ui, const char* text, i16 len) override;
    void DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y) override;

protected:
    ~CTrueTypeFontFamily() override = default;

private:
    // The font id of a size and style: -1 until it is made, a custom id, or the standard
    // font of its weight when no platform font or id could be had.
    i16& IdCell(const FontSpec& spec);
    void CreateStyleFont(const FontSpec& spec);

    CFontFactory* m_factory;
    const TrueTypeFace& m_face;
    CFontIdAllocator* m_allocator = nullptr;
    i16 m_ids[2][2][kFontSizeCount] = {};  // [italic][bold][size index]
};
