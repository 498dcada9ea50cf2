// Drawing and measuring UTF-16 text in the selected font: ExtTextOutW, the extent
// calls and the text metrics. The reference point of text is its top-left corner.
#include <algorithm>
#include <string>
#include <vector>

#include "host/gdi/BidiText.h"
#include "host/gdi/DrawTarget.h"
#include "host/gdi/FontCache.h"
#include "host/gdi/MeasuredText.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"

using host::gdi::DrawTarget;
using host::gdi::FontFace;

namespace {

// From this weight on, underline and strikeout are drawn with the heavier rule.
constexpr LONG kBoldWeight = 600;
// One running total for the process, never reset here: a test takes the difference of two
// readings.
std::size_t g_measuredCharacters = 0;

const LOGFONTW* SelectedLogFont(const host::gdi::DeviceContext& dc)
{
    // Looked up as `held`, since a font deleted while selected must go on drawing until the
    // context lets it go.
    const auto* font = host::gdi::ObjectTable::Instance().Find<host::gdi::FontObject>(dc.state.font, true);
    return font ? &font->logFont : nullptr;
}

FontFace* FaceSelectedIn(const host::gdi::DeviceContext& dc)
{
    const LOGFONTW* font = SelectedLogFont(dc);
    return font ? host::gdi::FaceForLogFont(*font) : nullptr;
}


// ink over dest at coverage/255, each channel rounded to nearest: red and blue side by side in
// 16-bit lanes, green alone. (v + (v >> 8) + 1) >> 8 is v / 255 for every v a lane can hold.
std::uint32_t Blend(std::uint32_t ink, std::uint32_t dest, unsigned coverage)
{
    const unsigned rest = 255 - coverage;
    // 0x7F in each lane is the half that turns truncation into rounding. Ink 255 over 0 at
    // coverage 128 gives 32640 + 127 = 32767, and the division below makes it 128. A lane reaches
    // at most 65407 on the way, so blue never carries into red.
    std::uint32_t rb = (ink & 0xFF00FF) * coverage + (dest & 0xFF00FF) * rest + 0x7F007F;
    std::uint32_t g = ((ink >> 8) & 0xFF) * coverage + ((dest >> 8) & 0xFF) * rest + 0x7F;
    // The inner mask drops the low byte of red, which the shift would otherwise add into the blue
    // lane.
    rb = ((rb + ((rb >> 8) & 0xFF00FF) + 0x10001) >> 8) & 0xFF00FF;
    g = ((g + (g >> 8) + 1) >> 8) & 0xFF;
    return rb | g << 8;
}

void DrawGlyph(const DrawTarget& t, const host::gdi::Region& clip, const host::gdi::Glyph& g, int penX, int baseline,
               std::uint32_t ink)
{
    // `top` counts rows upwards from the baseline: with baseline 20, top 9 and 9 rows, the glyph
    // covers y 11 to 19.
    const RECT box{penX + g.left, baseline - g.top, penX + g.left + g.width, baseline - g.top + g.rows};
    // The clip's rectangles must not overlap: a partly covered pixel visited twice would be
    // blended twice and come out too strong.
    for (const RECT& c : clip.Rects()) {
        const RECT r = host::gdi::IntersectRects(c, box);
        for (int y = r.top; y < r.bottom; ++y) {
            // Rows and columns of the coverage are counted from the unclipped box, so a glyph cut
            // by the clip still shows its right part.
            const std::uint8_t* row = g.coverage.data() + static_cast<std::ptrdiff_t>(y - box.top) * g.width;
            // Text lands mostly in 32-bit pixels: those are written in place.
            if (std::uint32_t* pixels = t.canvas.Row32(y)) {
                for (int x = r.left; x < r.right; ++x) {
                    const unsigned coverage = row[x - box.left];
                    if (coverage != 0)
                        pixels[x] = coverage == 255 ? ink : Blend(ink, pixels[x] & 0xFFFFFF, coverage);
                }
                continue;
            }
            for (int x = r.left; x < r.right; ++x) {
                const unsigned coverage = row[x - box.left];
                if (coverage == 0)
                    continue;
                // Pixels of other depths go through the canvas, which converts them both ways.
                t.canvas.Write(x, y, coverage == 255 ? ink : Blend(ink, t.canvas.Read(x, y), coverage));
            }
        }
    }
}

void FillSolid(const DrawTarget& t, const host::gdi::Region& clip, const RECT& rect, std::uint32_t color)
{
    for (const RECT& c : clip.Rects()) {
        // Without an overlap this is all zeros and the loop does not run, so the width cast below
        // is never negative.
        const RECT r = host::gdi::IntersectRects(c, rect);
        for (int y = r.top; y < r.bottom; ++y) {
            if (std::uint32_t* pixels = t.canvas.Row32(y)) {
                host::gdi::FillPixels(pixels + r.left, static_cast<std::size_t>(r.right - r.left), color & 0xFFFFFF);
                continue;
            }
            for (int x = r.left; x < r.right; ++x)
                t.canvas.Write(x, y, color);
        }
    }
}

// Spacing given in `dx` replaces the font's own advances, one entry per character.
int Extent(FontFace& face, LPCWSTR text, UINT count, const int* dx)
{
    int width = 0;
    for (UINT i = 0; i < count; ++i)
        width += dx ? dx[i] : face.Advance(text[i]);
    return width;
}

}  // namespace

FontFace* host::gdi::SelectedFace(HDC hdc)
{
    host::gdi::DeviceContext* dc = host::gdi::FindDc(hdc);
    return dc ? FaceSelectedIn(*dc) : nullptr;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx)
{
    DrawTarget t = host::gdi::TargetOf(hdc);
    if (!t.dc)
        return FALSE;
    // A context with nothing to draw on counts as success, unlike a handle that names no context.
    if (!t.IsValid())
        return TRUE;
    if (count > 0 && !text)
        return FALSE;
    const host::gdi::DcState& state = t.dc->state;
    const std::uint32_t back = host::gdi::PixelFromColorRef(state.bkColor);
    host::gdi::Region clip = t.clip;
    if (rect && (options & ETO_CLIPPED))
        clip.Intersect(t.ToCanvas(*rect));
    // The unnarrowed clip is enough here, as the fill never leaves the rectangle anyway.
    if (rect && (options & ETO_OPAQUE))
        FillSolid(t, t.clip, t.ToCanvas(*rect), back);
    FontFace* face = host::gdi::SelectedFace(hdc);
    // Tested after the fill, so a call with ETO_OPAQUE and no characters serves as a plain
    // rectangle fill.
    if (!face || count == 0)
        return TRUE;
    const host::gdi::FaceMetrics& m = face->Metrics();
    const int left = x + t.logicalOffset.x;
    const int top = y + t.logicalOffset.y;
    const int width = Extent(*face, text, count, dx);
    // The character cells take the back colour in opaque mode, and when asked to without a rectangle.
    if (state.bkMode == OPAQUE || ((options & ETO_OPAQUE) && !rect))
        FillSolid(t, clip, RECT{left, top, left + width, top + m.Height()}, back);
    const std::uint32_t ink = host::gdi::PixelFromColorRef(state.textColor);
    const int baseline = top + m.ascent;
    // Right-to-left text is drawn in the order it is read; the widths go with their characters.
    std::vector<std::size_t> logicalOf;
    const std::u16string visual = host::gdi::VisualOrder(text, count, &logicalOf);
    int penX = left;
    for (UINT i = 0; i < count; ++i) {
        const host::gdi::Glyph& g = face->GlyphOf(visual[i]);
        DrawGlyph(t, clip, g, penX, baseline, ink);
        // `dx` is in the order of the caller's text, the loop in drawing order. For two
        // right-to-left characters with dx {7, 9}, the second is drawn first and moves the pen by
        // 9, then the first by 7.
        penX += dx ? dx[logicalOf[i]] : g.advance;
    }
    // Cannot be null here: a face was found above, and that needs the selected font.
    const LOGFONTW& font = *SelectedLogFont(*t.dc);
    // One-pixel rules, a little heavier for bold text.
    const int rule = std::max(1, (m.ascent + m.descent) / (font.lfWeight >= kBoldWeight ? 12 : 16));
    if (font.lfUnderline)
        FillSolid(t, clip, RECT{left, baseline + 1, left + width, baseline + 1 + rule}, ink);
    // Struck a third of the ascent above the baseline: with ascent 12 and baseline 20 the rule
    // starts at y 16.
    if (font.lfStrikeOut)
        FillSolid(t, clip, RECT{left, baseline - m.ascent / 3, left + width, baseline - m.ascent / 3 + rule}, ink);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size)
{
    // The limit of 0 has no effect, because no `fit` is asked for.
    return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size)
{
    const host::gdi::DeviceContext* dc = host::gdi::FindDc(hdc);
    if (!dc || count < 0 || (count > 0 && !text))
        return FALSE;
    FontFace* face = FaceSelectedIn(*dc);
    int extent = 0;
    int fitting = 0;
    // Counts every character asked for, whether or not it fits or a font face is found.
    g_measuredCharacters += static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
        extent += face ? face->Advance(text[i]) : 0;
        // These are running totals, not the widths of single characters that ExtTextOutW takes in
        // its own `dx`.
        if (dx)
            dx[i] = extent;
        // Comparing with `i` stops the count at the first character that does not fit. Three
        // characters of width 6 and a limit of 13 give totals 6, 12, 18 and a fit of 2.
        if (extent <= maxExtent && fitting == i)
            fitting = i + 1;
    }
    if (fit)
        *fit = fitting;
    // The size covers the whole text, not only the part that fits; with no face both values are 0.
    if (size)
        *size = SIZE{extent, face ? face->Metrics().Height() : 0};
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    host::gdi::DeviceContext* dc = host::gdi::FindDc(hdc);
    FontFace* face = dc ? FaceSelectedIn(*dc) : nullptr;
    if (!dc || !face || !metrics)
        return FALSE;
    const host::gdi::FaceMetrics& m = face->Metrics();
    const LOGFONTW& font = *SelectedLogFont(*dc);
    // Filled in a local and copied out at the end; a failing call returns earlier and leaves the
    // caller's structure alone.
    TEXTMETRICW tm;
    tm.tmHeight = m.Height();
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = face->AveCharWidth();
    tm.tmMaxCharWidth = m.maxCharWidth;
    // FW_DONTCARE is a request, not a weight, so it is reported as normal.
    tm.tmWeight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.lfItalic;
    tm.tmUnderlined = font.lfUnderline;
    tm.tmStruckOut = font.lfStrikeOut;
    tm.tmCharSet = font.lfCharSet;
    *metrics = tm;
    return TRUE;
}

std::size_t host::gdi::testing::MeasuredCharacters() { return g_measuredCharacters; }
