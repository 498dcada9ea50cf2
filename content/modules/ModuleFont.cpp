// The module font's cells: platform fonts made per size and style on first selection,
// registered in the draw state's font table, and removed again on release.
#include "content/modules/ModuleFont.h"

#include <algorithm>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/UiServices.h"
#include "content/modules/FontTableSection.h"
#include "content/modules/ModuleFontFactory.h"
#include "content/modules/SlantedText.h"

namespace {

// Keeps one cell per style and size, each filled with a platform font the first time it is
// selected. Select clamps the request, finds or makes the cell's font and makes it current; an
// italic style that has none falls back to its upright cell. Select also leaves m_byteTable and
// m_slanted behind, and the width and drawing calls follow these flags, so they describe the last
// font selected through this object. Release takes every made font out of the font table and
// destroys the object.
constexpr u16 kPolytonicGreekVariant = 3;
constexpr i32 kStandardFont = 0;

// Style 3 falls back to 2 and any other style to 0.
u16 UprightStyle(u16 style) { return style == 3 ? 2 : 0; }

}  // namespace

CFontFactory* CModuleFont::GetFactory() { return m_factory; }

bool CModuleFont::Init(CFontIdAllocator* allocator)
{
    for (auto& styleCells : m_cells)
        for (Cell& cell : styleCells)
            ResetCell(cell);
    m_allocator = allocator;
    m_byteTable = false;
    m_slanted = false;
    return true;
}

// Cells without a font are skipped, which covers both unmade and failed ones. An id goes back to
// the allocator only after its font table entry is emptied, so a reused id can't meet the old
// font.
void CModuleFont::Release()
{
    for (auto& styleCells : m_cells) {
        for (Cell& cell : styleCells) {
            if (!cell.font)
                continue;
            // The font table deletes the platform font with its entry.
            FntDefineFont(cell.fontID, HFONT());
            if (m_allocator)
                m_allocator->Free(static_cast<u16>(cell.fontID));
            ResetCell(cell);
        }
    }
    delete this;
}

// The display variant is read only when the font is made; a filled cell keeps its font if the
// variant changes later. The record number is stored before the font is created, so after a
// failure the caller has to reset the cell.
bool CModuleFont::MakeFont(CUiServices* ui, const FontSpec& spec, Cell& cell)
{
    const FontTableSection* section = m_factory->Section();
    const std::int32_t entry = section->FindEntry(spec.family, spec.variant, spec.sizeIndex, spec.style,
                                                  static_cast<u16>(ui->DisplayVariant()));
    if (entry < 0)
        return false;
    const u16 index = static_cast<u16>(entry);
    cell.record = section->EntryRecord(index);
    LOGFONTW logicalFont;
    cell.font = section->LogicalFont(index, &logicalFont) ? CreateFontIndirectW(&logicalFont) : HFONT();
    return static_cast<bool>(cell.font);
}

// Id 0 means that none could be had. The cell gets its id only once the font is defined under it,
// and an id whose font can't be made is given back.
bool CModuleFont::MakeAndSelect(CUiServices* ui, const FontSpec& spec, Cell& cell)
{
    const u16 id = m_allocator ? m_allocator->Allocate() : 0;
    if (id != 0 && MakeFont(ui, spec, cell)) {
        FntDefineFont(id, cell.font);
        cell.fontID = id;
        ui->SetFont(id);
        return true;
    }
    if (id != 0)
        m_allocator->Free(id);
    return false;
}

// A failed upright cell returns to kNotMade and the standard font stands in for this selection.
void CModuleFont::SelectUpright(CUiServices* ui, const FontSpec& spec)
{
    Cell& cell = m_cells[spec.style][spec.sizeIndex];
    m_slanted = false;
    if (cell.fontID != kNotMade) {
        ui->SetFont(static_cast<i32>(cell.fontID));
        return;
    }
    if (!MakeAndSelect(ui, spec, cell)) {
        // The next selection tries again.
        ResetCell(cell);
        ui->SetFont(kStandardFont);
    }
}

void CModuleFont::Select(CUiServices* ui, const FontSpec* request)
{
    FontSpec spec = *request;
    // Both values index m_cells, so they are cut to its bounds: style 7 is treated as 3.
    spec.style = std::min<u16>(spec.style, 3);
    spec.sizeIndex = std::min<u16>(spec.sizeIndex, kFontSizeCount - 1);
    m_byteTable = spec.variant == kPolytonicGreekVariant;
    if (!IsItalicStyle(spec.style)) {
        SelectUpright(ui, spec);
        return;
    }
    Cell& cell = m_cells[spec.style][spec.sizeIndex];
    const Cell& upright = m_cells[UprightStyle(spec.style)][spec.sizeIndex];
    if (cell.fontID != kNotMade && cell.fontID != kFailedForGood) {
        m_slanted = cell.fontID == upright.fontID;
        ui->SetFont(static_cast<i32>(cell.fontID));
        return;
    }
    if (cell.fontID == kNotMade) {
        if (MakeAndSelect(ui, spec, cell)) {
            m_slanted = false;
            return;
        }
        ResetCell(cell);
        // Unlike an upright cell, a failed italic one is marked, so later selections go straight
        // to the slanted fallback without another attempt.
        cell.fontID = kFailedForGood;
    }
    FontSpec uprightSpec = spec;
    uprightSpec.style = UprightStyle(spec.style);
    SelectUpright(ui, uprightSpec);
    // Must follow SelectUpright, which clears the flag. A failed style 3 thus selects the cell of
    // style 2 at the same size and draws it slanted.
    m_slanted = true;
}

// Measures by the same route that DrawChars takes. The slant is not counted: a slanted font
// reports the widths of its upright.
i16 CModuleFont::CharWidth(CUiServices* ui, char ch)
{
    return m_byteTable ? ui->CharWidthMapped(ch) : ui->CharWidth(ch);
}

i16 CModuleFont::CharsWidth(CUiServices* ui, const char* text, i16 len)
{
    return m_byteTable ? ui->CharsWidthMapped(text, len) : ui->CharsWidth(text, len);
}

void CModuleFont::DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y)
{
    // Slant is tested first because slanted drawing handles both text routes itself, given
    // m_byteTable.
    if (m_slanted)
        DrawSlantedChars(ui, text, len, x, y, m_byteTable);
    else if (m_byteTable)
        ui->DrawCharsMapped(text, len, x, y);
    else
        ui->DrawChars(text, len, x, y);
}
