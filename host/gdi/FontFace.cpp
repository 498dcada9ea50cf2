/*
 * Turns a font file at one pixel size into metrics and greyscale glyphs. A FaceFile owns the
 * FreeType face; each FontFace holds a share of it and a size object of its own, so several sizes
 * work through one face and one glyph slot. FontFace::Open fixes the scale and metrics, while
 * GlyphOf renders a glyph on first request and keeps it as long as the FontFace lives. Since the
 * active size belongs to the shared face, it has to be set again before a glyph is loaded.
 */
#include "host/gdi/FontFace.h"

#include <algorithm>
#include <cmath>

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace host::gdi {
namespace {

constexpr int kMaxPixels = 1024;

int Scaled(long units, double pixelsPerUnit) { return static_cast<int>(std::lround(units * pixelsPerUnit)); }

}  // namespace

std::shared_ptr<FaceFile> FaceFile::Open(const std::string& path)
{
    FT_Library library = FreeTypeLibrary();
    if (!library)
        return nullptr;
    std::shared_ptr<FaceFile> file(new FaceFile);
    if (FT_New_Face(library, path.c_str(), 0, &file->m_face) != 0) {
        // Null tells the destructor, which runs on this return, that there is no face to close.
        file->m_face = nullptr;
        return nullptr;
    }
    return file;
}

FaceFile::~FaceFile()
{
    if (m_face)
        FT_Done_Face(m_face);
}

std::unique_ptr<FontFace> FontFace::Open(std::shared_ptr<FaceFile> file, FaceSize size, bool emboldened, bool slanted)
{
    if (!file)
        return nullptr;
    std::unique_ptr<FontFace> f(new FontFace);
    FT_Face face = file->Face();
    f->m_file = std::move(file);
    f->m_face = face;
    const long cellUnits = face->ascender - face->descender;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || cellUnits <= 0)
        return nullptr;
    // Windows metrics where the file has them: they are what cell heights are measured by.
    long ascenderUnits = face->ascender;
    long descenderUnits = -face->descender;
    // These descents count downwards as positive, unlike face->descender. The test on the sum
    // keeps the division by cell below from meeting zero.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascenderUnits = os2->usWinAscent;
        descenderUnits = os2->usWinDescent;
    }
    const long cell = ascenderUnits + descenderUnits;
    double em = 0;
    // The em is chosen so that the file's cell fills the height asked for: 20 pixels with 2048
    // units per em and a 2400-unit cell give an em of 17.07, left unrounded for scaling.
    if (size.cellHeight > 0)
        em = static_cast<double>(std::min(size.cellHeight, kMaxPixels)) * face->units_per_EM / cell;
    else
        em = std::clamp(size.characterHeight, 1, kMaxPixels);
    if (FT_New_Size(face, &f->m_size) != 0) {
        f->m_size = nullptr;
        return nullptr;
    }
    // FT_Set_Char_Size changes the face's active size, so the new one must be active first. At 72
    // dpi a point is a pixel.
    if (FT_Activate_Size(f->m_size) != 0 ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0)
        return nullptr;
    const double perUnit = em / face->units_per_EM;
    FaceMetrics& m = f->m_metrics;
    m.ascent = Scaled(ascenderUnits, perUnit);
    // For a cell height the descent is the rest of the cell, so Height() matches it exactly
    // however the ascent rounded.
    m.descent = size.cellHeight > 0 ? std::min(size.cellHeight, kMaxPixels) - m.ascent : Scaled(descenderUnits, perUnit);
    m.internalLeading = std::max(0, m.Height() - static_cast<int>(std::lround(em)));
    m.externalLeading = std::max(0, Scaled(face->height - cellUnits, perUnit));
    m.maxCharWidth = Scaled(face->max_advance_width, perUnit);
    f->m_emboldened = emboldened;
    f->m_slanted = slanted;
    return f;
}

FontFace::~FontFace()
{
    // m_file is released only after this body, so the face that owns the size is still open.
    if (m_size)
        FT_Done_Size(m_size);
}

const Glyph& FontFace::GlyphOf(char16_t unit)
{
    if (unit < kCommonUnits) {
        if (m_common.empty())
            m_common.resize(kCommonUnits);
        std::unique_ptr<Glyph>& slot = m_common[unit];
        if (!slot)
            slot = std::make_unique<Glyph>(Render(unit));
        return *slot;
    }
    auto it = m_others.find(unit);
    if (it == m_others.end())
        it = m_others.emplace(unit, Render(unit)).first;
    return it->second;
}

Glyph FontFace::Render(char16_t unit) const
{
    Glyph g;
    // The file's other sizes share its glyph slot: this face's size is made the one loaded at.
    if (FT_Activate_Size(m_size) != 0)
        return g;
    // A unit the face lacks (a lone surrogate too) draws the face's missing-glyph box.
    const FT_UInt index = FT_Get_Char_Index(m_face, unit);
    if (FT_Load_Glyph(m_face, index, FT_LOAD_DEFAULT) != 0)
        return g;
    FT_GlyphSlot slot = m_face->glyph;
    // Both styles reshape the outline, so they come before rendering; emboldening also widens the
    // advance, which is read after it.
    if (m_emboldened)
        FT_GlyphSlot_Embolden(slot);
    if (m_slanted)
        FT_GlyphSlot_Oblique(slot);
    // 26.6 fixed point to the nearest pixel: 480 is 7.5 and gives (480 + 32) >> 6 = 8.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY)
        return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
    return g;
}

}  // namespace host::gdi
