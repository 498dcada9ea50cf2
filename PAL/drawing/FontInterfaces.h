// The interfaces through which the font manager gets fonts: font factories, the font
// objects they make, and the allocator of custom font ids that font objects draw on.
#pragma once

#include "PAL/system/PalTypes.h"

class CUiServices;
class CFont;
struct FontSpec;

// Hands out the custom font ids 128..255 under which platform fonts enter the font table.
class CFontIdAllocator {
public:
    // 0 when every id is handed out.
    virtual u16 Allocate() = 0;
    // Ids outside 128..255 are ignored.
    virtual void Free(u16 id) = 0;

protected:
    ~CFontIdAllocator() = default;
};

class CFontFactory {
public:
    virtual ~CFontFactory() = default;
    // A new font for the key (family | variant << 16), or null when this factory does not
    // serve it.
    virtual CFont* CreateFont(u32 key) = 0;
};

class CFont {
public:
    virtual CFontFactory* GetFactory() = 0;
    // Keeps the allocator for later id requests; false = the font can't be used.
    virtual bool Init(CFontIdAllocator* allocator) = 0;
    // Removes the platform fonts the object registered, gives their ids back and destroys
    // the object.
    virtual void Release() = 0;
    // Makes the draw state draw in the platform font of the request's size and style.
    virtual void Select(CUiServices* ui, const FontSpec* spec) = 0;
    virtual i16 CharWidth(CUiServices* ui, char ch) = 0;
    virtual i16 CharsWidth(CUiServices* ui, const char* text, i16 len) = 0;
    virtual void DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y) = 0;

protected:
    // Font objects end through Release.
    virtual ~CFont() = default;
};
