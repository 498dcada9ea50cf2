// Creating, describing and deleting GDI objects: stock objects, pens, brushes, palettes.
#include <cstring>

#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"

using host::gdi::BrushObject;
using host::gdi::ObjectTable;

namespace {

// Follows the platform's size protocol: a null `out` returns the bytes needed, a buffer too small
// is left untouched and gives 0, and a larger one gets just sizeof(T) bytes. The copy is bytewise,
// so T must be a plain structure.
template <typename T>
int CopyOut(const T& value, int size, LPVOID out)
{
    if (!out)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(out, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

}  // namespace

HGDIOBJ GetStockObject(int index) { return HGDIOBJ(ObjectTable::Instance().StockObject(index)); }

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Styles are checked as a range, so this relies on the pen styles being consecutive from
    // PS_SOLID to PS_NULL. Width 0 is accepted; the stock pens use it too.
    if (style < PS_SOLID || style > PS_NULL || width < 0)
        return HPEN();
    return HPEN(ObjectTable::Instance().Add(host::gdi::PenObject{style, width, color}));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return HBRUSH(ObjectTable::Instance().Add(BrushObject{BrushObject::Kind::Solid, color, {}}));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    host::gdi::BitmapObject* source = ObjectTable::Instance().FindBitmap(bitmap.id());
    if (!source)
        return HBRUSH();
    // The brush keeps its own copy, so the bitmap may be changed or deleted afterwards.
    BrushObject brush{BrushObject::Kind::Pattern, 0, host::gdi::Surface(source->Width(), source->Height())};
    // Read through the canvas pixel by pixel, since the bitmap may have another depth than the
    // 32-bit pattern surface.
    const host::gdi::Canvas canvas = source->GetCanvas();
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            brush.pattern.At(x, y) = canvas.Read(x, y);
    return HBRUSH(ObjectTable::Instance().Add(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return HBRUSH();
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Hands out the shared stock brush, so a later DeleteObject on it succeeds and changes
    // nothing.
    case BS_NULL: return HBRUSH(ObjectTable::Instance().StockObject(NULL_BRUSH));
    // For a pattern, lbHatch carries the bitmap's handle. An id that names no bitmap ends as a
    // null brush.
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<std::uint32_t>(brush->lbHatch)));
    default: return HBRUSH();
    }
}

// TRUE also covers a stock object, which stays, and one still selected, which goes later. Device
// contexts and unknown ids give FALSE.
BOOL DeleteObject(HGDIOBJ object) { return ObjectTable::Instance().Delete(object.id()) ? TRUE : FALSE; }

DWORD GetObjectType(HGDIOBJ object) { return ObjectTable::Instance().TypeOf(object.id()); }

int GetObjectW(HGDIOBJ object, int size, LPVOID out)
{
    ObjectTable& table = ObjectTable::Instance();
    // TypeOf gives 0 for an id that is unknown or awaiting deletion, so the lookups inside the
    // cases cannot return null.
    switch (table.TypeOf(object.id())) {
    case OBJ_BITMAP: {
        host::gdi::BitmapObject* b = table.FindBitmap(object.id());
        BITMAP info;
        info.bmWidth = b->Width();
        info.bmHeight = b->Height();
        info.bmWidthBytes = static_cast<LONG>(b->WidthBytes());
        info.bmPlanes = 1;
        info.bmBitsPixel = static_cast<WORD>(b->BitsPerPixel());
        info.bmBits = b->IsDibSection() ? b->Bits() : nullptr;
        return CopyOut(info, size, out);
    }
    case OBJ_FONT: return CopyOut(table.Find<host::gdi::FontObject>(object.id())->logFont, size, out);
    case OBJ_BRUSH: {
        const BrushObject* b = table.Find<BrushObject>(object.id());
        LOGBRUSH info;
        info.lbStyle = b->kind == BrushObject::Kind::Solid ? BS_SOLID
                     : b->kind == BrushObject::Kind::Null  ? BS_NULL
                                                           : BS_PATTERN;
        info.lbColor = b->color;
        return CopyOut(info, size, out);
    }
    default: return 0;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // The entries are copied from the array that starts at palPalEntry, so the caller must supply
    // palNumEntries of them.
    if (!palette || palette->palNumEntries == 0)
        return HPALETTE();
    const PALETTEENTRY* first = palette->palPalEntry;
    return HPALETTE(ObjectTable::Instance().Add(
        host::gdi::PaletteObject{std::vector<PALETTEENTRY>(first, first + palette->palNumEntries)}));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    ObjectTable& table = ObjectTable::Instance();
    host::gdi::DeviceContext* dc = table.Find<host::gdi::DeviceContext>(hdc.id());
    if (!dc || table.TypeOf(palette.id()) != OBJ_PAL)
        return HPALETTE();
    // The display is true colour: the palette is only remembered, never applied.
    const std::uint32_t previous = dc->state.palette;
    dc->state.palette = palette.id();
    // This must follow the assignment above: while the context still names the old palette,
    // Released counts it as held and leaves a pending deletion undone. The handle returned below
    // may therefore no longer resolve.
    table.Released(previous);
    return HPALETTE(previous);
}

// No entry is ever remapped, hence 0 for a live context; 0xFFFFFFFF reports a handle that is not
// one.
UINT RealizePalette(HDC hdc) { return ObjectTable::Instance().Find<host::gdi::DeviceContext>(hdc.id()) ? 0 : 0xFFFFFFFF; }
