// TrueType families: platform fonts made per size and style from the face table, text
// mapped through the face's byte table or the code page.
#include "PAL/drawing/TrueTypeFamilies.h"

#include <new>

#include "PAL/drawing/CustomFonts.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"

// Makes a family object for a known key and lets that object create, select and release its
// platform fonts. Init must run before the first Select, because it marks the font cells as empty.
// Select then fills the cell of the requested size and style once and reuses its id afterwards.
// Measuring and drawing go through the face's byte table if it has one, otherwise through the
// drawing services.
CFont* CTrueTypeFontFactory::CreateFont(u32 key)
{
    const TrueTypeFace* face = FindTrueTypeFace(key);
    if (!face)
        return nullptr;
    return new (std::nothrow) CTrueTypeFontFamily(this, *face);
}

bool CTrueTypeFontFamily::Init(CFontIdAllocator* allocator)
{
    m_allocator = allocator;
    // The cells start as 0, which CreateStyleFont would take for a finished font id.
    for (auto& italic : m_ids)
        for (auto& bold : italic)
            for (i16& id : bold)
                id = -1;
    return true;
}

void CTrueTypeFontFamily::Release()
{
    for (auto& italic : m_ids)
        for (auto& bold : italic)
            for (i16 id : bold)
                ReleaseCustomFontId(id, m_allocator);
    // The family frees itself, so the pointer is dead after this call.
    delete this;
}

// Returns a reference so that CreateStyleFont can store into the cell. Bold upright text of size
// index 9 shares cell [0][1][2] with index 2.
i16& CTrueTypeFontFamily::IdCell(const FontSpec& spec)
{
    return m_ids[IsItalicStyle(spec.style)][IsBoldStyle(spec.style)][NormalisedSizeIndex(spec.sizeIndex)];
}

void CTrueTypeFontFamily::CreateStyleFont(const FontSpec& spec)
{
    i16& id = IdCell(spec);
    // A cell holding the fallback standard font also counts as made, so a failed creation is not
    // tried again.
    if (id != -1)
        return;
    LOGFONTW record;
    FillTrueTypeLogFont(m_face, spec, &record);
    id = RegisterCustomFont(CreateFontIndirectW(&record), IsBoldStyle(spec.style), m_allocator);
}

void CTrueTypeFontFamily::Select(CUiServices* ui, const FontSpec* spec)
{
    CreateStyleFont(*spec);
    ui->SetFont(IdCell(*spec));
}

i16 CTrueTypeFontFamily::CharWidth(CUiServices* ui, char ch)
{
    return m_face.byteTable ? FntCharsWidthWithTable(m_face.byteTable(), &ch, 1) : ui->CharWidth(ch);
}

i16 CTrueTypeFontFamily::CharsWidth(CUiServices* ui, const char* text, i16 len)
{
    return m_face.byteTable ? FntCharsWidthWithTable(m_face.byteTable(), text, len) : ui->CharsWidth(text, len);
}

void CTrueTypeFontFamily::DrawChars(CUiServices* ui, const char* text, i16 len, i16 x, i16 y)
{
    if (m_face.byteTable)
        WinDrawCharsWithTable(m_face.byteTable(), text, len, x, y);
    else
        ui->DrawChars(text, len, x, y);
}
