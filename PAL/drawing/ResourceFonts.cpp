// The resource font: standard fonts 0 to 3 for the two larger upright sizes, fonts of ZELF
// records for the smaller ones and for italic, each made on first use.
#include "PAL/drawing/ResourceFonts.h"

#include <new>

#include "PAL/drawing/CustomFonts.h"
#include "PAL/drawing/FontResource.h"
#include "PAL/drawing/TrueTypeFaces.h"
#include "PAL/drawing/UiServices.h"

namespace {

constexpr u16 kPolytonicGreekVariant = 3;

}  // namespace

// Other variants reach this font too, through the font manager's fallback to (0, 0), which is why
// Select still looks at the variant.
CFont* CResourceFontFactory::CreateFont(u32 key)
{
    if (key != MakeFontKey(0, 0))
        return nullptr;
    return new (std::nothrow) CResourceFont(this);
}

// Only fills the id tables and makes no platform font. An id of -1 marks a font that Select makes
// when it is first asked for; the upright rows give 0 and 2 for plain, 1 and 3 for bold.
bool CResourceFont::Init(CFontIdAllocator* allocator)
{
    m_allocator = allocator;
    // Sizes 2 and 3 upright are the standard fonts of the font table.
    constexpr i16 kUpright[2][kFontSizeCount] = {{-1, -1, 0, 2}, {-1, -1, 1, 3}};
    for (int bold = 0; bold < 2; ++bold) {
        for (int size = 0; size < kFontSizeCount; ++size) {
            m_ids[bold][size] = kUpright[bold][size];
            m_italicIds[bold][size] = -1;
        }
    }
    return true;
}

void CResourceFont::Release()
{
    for (int bold = 0; bold < 2; ++bold) {
        for (int size = 0; size < kFontSizeCount; ++size) {
            ReleaseCustomFontId(m_ids[bold][size], m_allocator);
            ReleaseCustomFontId(m_italicIds[bold][size], m_allocator);
        }
    }
    // Must come last, after the ids have gone back through m_allocator. The object has to come
    // from new, and the caller must drop its pointer.
    delete this;
}

i16 CResourceFont::StyleFontId(const FontSpec& spec) const
{
    u16 size = NormalisedSizeIndex(spec.sizeIndex);
    bool bold = IsBoldStyle(spec.style);
    return IsItalicStyle(spec.style) ? m_italicIds[bold][size] : m_ids[bold][size];
}

i16 CResourceFont::MakeFont(u16 recordId, bool bold)
{
    // Needs no initial value: LoadFontResource sets it to null before anything can fail.
    HFONT font;
    LoadFontResource(recordId, &font);
    return RegisterCustomFont(font, bold, m_allocator);
}

void CResourceFont::Select(CUiServices* ui, const FontSpec* spec)
{
    u16 size = NormalisedSizeIndex(spec->sizeIndex);
    bool bold = IsBoldStyle(spec->style);
    bool italic = IsItalicStyle(spec->style);
    // A reference, so that the id made below is kept in the table and later selections of this
    // size and style reuse it.
    i16& id = italic ? m_italicIds[bold][size] : m_ids[bold][size];
    // Upright sizes 2 and 3 start with standard ids and don't get here. Size 1 bold loads record
    // 1000 + 2 + 1 = 1003, and size 1 bold italic loads 1024 + 2 + 1 = 1027.
    if (id == -1)
        id = MakeFont(ResourceFontRecordId(size, bold, italic), bold);
    // The route holds until the next Select. Measuring and drawing both branch on it, so a width
    // is taken from the same converted text that is drawn.
    m_route = spec->variant == kPolytonicGreekVariant ? TextRoute::NarrowTable : TextRoute::CodePage;
    ui->SetFont(id);
}

i16 CResourceFont::CharWidth(CUiServices* ui, char ch)
{
    return m_route == TextRoute::NarrowTable ? ui->CharWidthMapped(ch) : ui->CharWidth(ch);
}

i16 CResourceFont::CharsWidth(CUiServices* ui, const char* text, i16 len)
{
    return m_route == TextRoute::NarrowTable ? ui->CharsWidthMapped(text, len) : ui->CharsWidth(text, len);
}

void CResourceFont::DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y)
{
    if (m_route == TextRoute::NarrowTable)
        ui->DrawCharsMapped(text, len, x, y);
    else
        ui->DrawChars(text, len, x, y);
}
