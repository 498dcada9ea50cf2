// A font object over a module's logical fonts: one platform font per size and style, made
// on first use under a custom font id; italic styles it can't make are drawn slanted from
// their upright style.
#pragma once

#include "PAL/drawing/FontInterfaces.h"
#include "PAL/drawing/FontRequest.h"
#include "host/gdi/WinGdi.h"

class CModuleFontFactory;

class CModuleFont final : public CFont {
public:
    static constexpr u32 kNotMade = 0xFFFFFFFF;
    static constexpr u32 kFailedForGood = 0xFFFFFFFE;
    static constexpr u16 kNoRecord = 0xFFFF;

    struct Cell {
        u32 fontID;
        u16 record;
        HFONT font;
    };

    explicit CModuleFont(CModuleFontFactory* factory) : m_factory(factory) {}

    CFontFactory* GetFactory() override;
    bool Init(CFontIdAllocator* allocator) override;
    void Release() override;
    void Select(CUiServices* ui, const FontSpec* spec) override;
    i16 CharWidth(CUiServices* ui, char ch) override;
    i16 CharsWidth(CUiServices* ui, const char* text, i16 len) override;
    void DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y) override;

    const Cell& CellOf(u16 style, u16 sizeIndex) const { return m_cells[style][sizeIndex]; }
    bool DrawsSlanted() const { return m_slanted; }

private:
    ~CModuleFont() override = default;

    static void ResetCell(Cell& cell) { cell = {kNotMade, kNoRecord, HFONT()}; }
    // Makes the cell's platform font from the entry of the request and the display mode.
    bool MakeFont(CUiServices* ui, const FontSpec& spec, Cell& cell);
    // Takes an id and a platform font and selects them; false (nothing kept) when either
    // can't be had.
    bool MakeAndSelect(CUiServices* ui, const FontSpec& spec, Cell& cell);
    void SelectUpright(CUiServices* ui, const FontSpec& spec);

    CFontIdAllocator* m_allocator = nullptr;
    CModuleFontFactory* m_factory;
    Cell m_cells[4][kFontSizeCount] = {};  // [style][size index]
    bool m_byteTable = false;  // polytonic Greek goes through the narrow text table
    bool m_slanted = false;
};
