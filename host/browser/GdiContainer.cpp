/*
 * Measures and paints for the litehtml engine with GDI. During layout the engine asks for fonts,
 * receives numbers that stand for slots in the font table, and measures text in a memory device
 * context kept for the container's whole life. When painting it hands those numbers back with a
 * target device context, and each drawing call is held to the rectangle last pushed by set_clip.
 * Boxes, borders, bullets and text lines all end as solid fills. The client size has to be set
 * before layout or media queries ask for it.
 */
#include "host/browser/GdiContainer.h"

#include <algorithm>

#include "host/gdi/FontCache.h"
#include "host/sys/DeviceFolder.h"

namespace host::browser {
namespace {

HDC DcOf(litehtml::uint_ptr hdc) { return HDC(static_cast<std::uint32_t>(hdc)); }

COLORREF ColorOf(const litehtml::web_color& color) { return RGB(color.red, color.green, color.blue); }

// The right and bottom edges are exclusive, as GDI fills expect.
RECT RectOf(const litehtml::position& pos) { return RECT{pos.x, pos.y, pos.right(), pos.bottom()}; }

// The first family of a CSS font list, without its quotes.
std::u16string FirstFamily(const char* list)
{
    std::string family(list ? list : "");
    // Cut at the comma first, then stripped of quotes and outer spaces: "'Times New Roman', serif"
    // gives Times New Roman. A list with nothing but spaces gives an empty name.
    family = family.substr(0, family.find(','));
    family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
    family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
    std::size_t first = family.find_first_not_of(' ');
    std::size_t last = family.find_last_not_of(' ');
    return host::sys::FromUtf8(first == std::string::npos ? std::string() : family.substr(first, last - first + 1));
}

// Keeps a drawing call inside the engine's innermost clip, for as long as it lives.
class ClipScope {
public:
    // The whole state of the device context is saved, so the font, text colour and background mode
    // chosen during the scope are undone with the clip.
    ClipScope(HDC hdc, const std::vector<litehtml::position>& clips) : m_hdc(hdc), m_saved(SaveDC(hdc))
    {
        if (!clips.empty()) {
            const litehtml::position& clip = clips.back();
            // Intersecting can only narrow the clip the device context already has, so drawing
            // never leaves the area being repainted.
            IntersectClipRect(hdc, clip.x, clip.y, clip.right(), clip.bottom());
        }
    }
    ~ClipScope() { RestoreDC(m_hdc, m_saved); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    HDC m_hdc;
    int m_saved;
};

}  // namespace

GdiContainer::GdiContainer() : m_measure(CreateCompatibleDC(HDC())) {}

GdiContainer::~GdiContainer()
{
    // Fonts the engine never gave back are freed here; slots emptied by delete_font are passed
    // over.
    for (const Font& font : m_fonts)
        if (font.handle)
            DeleteObject(font.handle);
    DeleteDC(m_measure);
}

void GdiContainer::SetClientSize(int width, int height)
{
    // Only stored: get_client_rect and get_media_features report it when next asked, and nothing
    // is laid out again here.
    m_width = width;
    m_height = height;
}

const GdiContainer::Font* GdiContainer::FontOf(litehtml::uint_ptr font) const
{
    // Font numbers are slot index plus one, which leaves 0 for no font. A deleted font's number
    // also gives null.
    return font >= 1 && font <= m_fonts.size() && m_fonts[font - 1].handle ? &m_fonts[font - 1] : nullptr;
}

litehtml::uint_ptr GdiContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                             litehtml::font_style italic, unsigned int decoration,
                                             litehtml::font_metrics* fm)
{
    LOGFONTW request;
    // A negative height asks GDI for the character height, without internal leading. Zero would
    // mean a default size, hence the minimum of 1.
    request.lfHeight = -std::max(size, 1);
    request.lfWeight = weight;
    request.lfItalic = italic == litehtml::fontStyleItalic ? 1 : 0;
    std::u16string face = FirstFamily(faceName);
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), request.lfFaceName);
    Font font;
    font.handle = CreateFontIndirectW(&request);
    font.underline = (decoration & litehtml::font_decoration_underline) != 0;
    font.strikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    HGDIOBJ old = SelectObject(m_measure, font.handle);
    // The face's own metrics, as the text metrics give them: those would also make a glyph
    // for the average width, which a page that is never drawn does not need.
    const host::gdi::FontFace* measured = host::gdi::SelectedFace(m_measure);
    const host::gdi::FaceMetrics metrics = measured ? measured->Metrics() : host::gdi::FaceMetrics{};
    // The earlier font goes back in, so that the new one is not left selected in the measuring
    // context when delete_font frees it.
    SelectObject(m_measure, old);
    font.ascent = metrics.ascent;
    if (fm) {
        fm->ascent = metrics.ascent;
        fm->descent = metrics.descent;
        fm->height = metrics.Height();
        // An estimate of half the ascent, not a measured value: ascent 13 gives 6.
        fm->x_height = std::max(1, metrics.ascent / 2);
        // Spaces have to be drawn too when a line runs under or through the text, or the line
        // would have gaps between words.
        fm->draw_spaces = font.underline || font.strikeOut;
    }
    m_fonts.push_back(font);
    return m_fonts.size();
}

void GdiContainer::delete_font(litehtml::uint_ptr hFont)
{
    if (hFont < 1 || hFont > m_fonts.size())
        return;
    Font& font = m_fonts[hFont - 1];
    if (font.handle)
        DeleteObject(font.handle);
    // The slot stays in the table, emptied, because removing it would shift the numbers of later
    // fonts. A second delete of the same number then does nothing.
    font.handle = HFONT();
}

int GdiContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    const Font* font = FontOf(hFont);
    if (!font)
        return 0;
    std::u16string wide = host::sys::FromUtf8(text ? text : "");
    HGDIOBJ old = SelectObject(m_measure, font->handle);
    SIZE extent{};
    GetTextExtentPoint32W(m_measure, wide.c_str(), static_cast<int>(wide.size()), &extent);
    SelectObject(m_measure, old);
    return extent.cx;
}

void GdiContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                             litehtml::web_color color, const litehtml::position& pos)
{
    const Font* font = FontOf(hFont);
    if (!font)
        return;
    HDC dc = DcOf(hdc);
    // Opened before the font is selected, so that its end puts the caller's font back.
    ClipScope clip(dc, m_clips);
    std::u16string wide = host::sys::FromUtf8(text ? text : "");
    SelectObject(dc, font->handle);
    SetTextColor(dc, ColorOf(color));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, pos.x, pos.y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
    // The request to GDI names neither underline nor strike-out, so both are drawn here as
    // one-pixel bars across the box. With pos.y 100 and ascent 12, the underline fills row 113 and
    // the strike-out row 107.
    if (font->underline)
        FillBox(dc, RECT{pos.x, pos.y + font->ascent + 1, pos.right(), pos.y + font->ascent + 2}, color);
    if (font->strikeOut)
        FillBox(dc, RECT{pos.x, pos.y + font->ascent / 2 + 1, pos.right(), pos.y + font->ascent / 2 + 2}, color);
}

void GdiContainer::FillBox(HDC hdc, const RECT& box, const litehtml::web_color& color)
{
    HBRUSH brush = CreateSolidBrush(ColorOf(color));
    FillRect(hdc, &box, brush);
    DeleteObject(brush);
}

// Taken at 96 pixels to the inch, the resolution also given to media queries. Multiplying first
// keeps the precision and the division drops the fraction: 12 points give 16 pixels, 10 points
// give 13.
int GdiContainer::pt_to_px(int pt) const { return pt * 96 / 72; }

int GdiContainer::get_default_font_size() const { return 12; }

const litehtml::tchar_t* GdiContainer::get_default_font_name() const { return "MS Sans Serif"; }

void GdiContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    if (marker.marker_type == litehtml::list_style_type_none)
        return;
    HDC dc = DcOf(hdc);
    ClipScope clip(dc, m_clips);
    // Every marker kind is drawn as a small square bullet: the panes show short lists only.
    int side = std::max(2, std::min(marker.pos.width, marker.pos.height) / 2);
    // Centres the bullet in the marker's box: a box 16 wide and 10 high gives side 5, placed 5
    // from the left and 2 from the top.
    int x = marker.pos.x + (marker.pos.width - side) / 2;
    int y = marker.pos.y + (marker.pos.height - side) / 2;
    FillBox(dc, RECT{x, y, x + side, y + side}, marker.color);
}

// Pages show no pictures: nothing outside the page itself is read.
void GdiContainer::load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) {}

void GdiContainer::get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz)
{
    // A zero size keeps layout from reserving room for a picture that is not drawn.
    sz.width = 0;
    sz.height = 0;
}

void GdiContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    // Only full transparency is told apart. Any other alpha paints solid, since ColorOf drops it.
    if (bg.color.alpha == 0)
        return;
    HDC dc = DcOf(hdc);
    ClipScope clip(dc, m_clips);
    FillBox(dc, RectOf(bg.clip_box), bg.color);
}

void GdiContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                const litehtml::position& draw_pos, bool)
{
    HDC dc = DcOf(hdc);
    ClipScope clip(dc, m_clips);
    // Each visible style, dotted or double included, becomes a plain strip.
    auto side = [&](const litehtml::border& border, RECT box) {
        if (border.width > 0 && border.style != litehtml::border_style_none &&
            border.style != litehtml::border_style_hidden)
            FillBox(dc, box, border.color);
    };
    // The strips lie inside the box: a top border 2 wide on a box starting at 10 fills rows 10 and
    // 11. Left and right come last, so the corners take their colours.
    RECT box = RectOf(draw_pos);
    side(borders.top, RECT{box.left, box.top, box.right, box.top + borders.top.width});
    side(borders.bottom, RECT{box.left, box.bottom - borders.bottom.width, box.right, box.bottom});
    side(borders.left, RECT{box.left, box.top, box.left + borders.left.width, box.bottom});
    side(borders.right, RECT{box.right - borders.right.width, box.top, box.right, box.bottom});
}

void GdiContainer::set_caption(const litehtml::tchar_t*) {}

void GdiContainer::set_base_url(const litehtml::tchar_t*) {}

// Linked resources (style sheets) are not fetched.
void GdiContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void GdiContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    if (url && m_onAnchor)
        m_onAnchor(url);
}

// The pane keeps the cursor it has: pages are tapped, not pointed at.
void GdiContainer::set_cursor(const litehtml::tchar_t*) {}

void GdiContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        // Only a space starts a new word, so capitalizing "holy bible" gives "Holy Bible", while a
        // letter after a hyphen or a line break stays as it is.
        bool wordStart = i == 0 || text[i - 1] == ' ';
        bool upper = tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && wordStart);
        // Only ASCII letters change, which leaves the bytes of multi-byte UTF-8 characters intact.
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (tt == litehtml::text_transform_lowercase && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

// @import is not followed.
void GdiContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) { text.clear(); }

void GdiContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool)
{
    // Pushed as given, without intersecting it with the clips below or rounding its corners;
    // ClipScope applies the last one alone.
    m_clips.push_back(pos);
}

void GdiContainer::del_clip()
{
    // Popping an empty vector is undefined, so a del_clip without its set_clip is ignored.
    if (!m_clips.empty())
        m_clips.pop_back();
}

void GdiContainer::get_client_rect(litehtml::position& client) const { client = litehtml::position(0, 0, m_width, m_height); }

std::shared_ptr<litehtml::element> GdiContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                const std::shared_ptr<litehtml::document>&)
{
    return nullptr;  // the engine's own elements for every tag
}

void GdiContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = m_width;
    media.height = m_height;
    // The device size is given as the pane's, so device-width queries answer as width queries do.
    media.device_width = m_width;
    media.device_height = m_height;
    // Eight bits for each colour channel; monochrome 0 marks a colour screen.
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void GdiContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}

}  // namespace host::browser
