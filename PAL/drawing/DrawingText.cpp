// 8-bit text drawn and measured in the font of the draw state's font id: bytes become
// UTF-16 through a byte table or the code page, exactly len of them.
#include "PAL/drawing/DrawingPrimitives.h"

#include <new>

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/FontByteTables.h"
#include "host/gdi/CodePages.h"
#include "host/gdi/WinGdi.h"

namespace {

// A converted text, freed at the end of the call that made it.
class Units {
public:
    Units(const u16* table, const char* text, i16 len)
        : m_units(MapBytesWithTable(table, text, len)), m_count(m_units && len > 0 ? len : 0)
    {
    }
    ~Units() { delete[] m_units; }
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;

    const char16_t* Data() const { return m_units; }
    int Count() const { return m_count; }

private:
    // Must stay declared before m_count: members are initialised in declaration order, and the
    // initialiser of m_count reads m_units to give 0 after a failed allocation.
    char16_t* m_units;
    int m_count;
};

// Draw, Width and Metrics each start here, so the text attributes are selected again for every
// call and a text is measured with the same attributes it is drawn with. A null device context is
// handed on with nothing selected, and the callers check for it.
HDC TextDC()
{
    DrawState& state = TheDrawState();
    HDC dc = state.AcquireDC();
    if (dc)
        state.SelectTextAttributes();
    return dc;
}

void Draw(const u16* table, const char* text, i16 len, i16 x, i16 y)
{
    HDC dc = TextDC();
    if (!dc)
        return;
    Units units(table, text, len);
    if (units.Count() > 0)
        ExtTextOutW(dc, x, y, ETO_OPAQUE, nullptr, units.Data(), static_cast<UINT>(units.Count()), nullptr);
}

i16 Width(const u16* table, const char* text, i16 len)
{
    HDC dc = TextDC();
    if (!dc)
        return 0;
    Units units(table, text, len);
    SIZE size;
    // The size is read only after the measuring call has filled it; an empty text or a failed call
    // gives 0.
    if (units.Count() == 0 || !GetTextExtentPoint32W(dc, units.Data(), units.Count(), &size))
        return 0;
    return static_cast<i16>(size.cx);
}

TEXTMETRICW Metrics()
{
    TEXTMETRICW metrics;
    HDC dc = TextDC();
    if (dc)
        GetTextMetricsW(dc, &metrics);
    return metrics;
}

}  // namespace

const u16* NarrowTextTable()
{
    // Built once, on the first call, as a copy of the Greek table with entry 0x82 cleared, so that
    // this byte goes through the code page. Without a Greek table all 256 entries are 0 and no
    // byte is mapped by table.
    static const struct Table {
        u16 units[256];
        Table()
        {
            const u16* greek = PolytonicGreekTable();
            for (int i = 0; i < 256; ++i)
                units[i] = greek ? greek[i] : 0;
            units[0x82] = 0;
        }
    } table;
    return table.units;
}

// Writes one unit per byte, so unit i belongs to byte i, and ends the result with a 0 unit. The
// caller frees it with delete[]. Null text or a len of 0 or less gives an empty string; null means
// that the allocation failed.
char16_t* MapBytesWithTable(const u16* table, const char* text, i16 len)
{
    const int count = text && len > 0 ? len : 0;
    auto* out = new (std::nothrow) char16_t[static_cast<std::size_t>(count) + 1];
    if (!out)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        // char may be signed: without the cast, byte 0xE1 would index the table at -31.
        const u8 byte = static_cast<u8>(text[i]);
        const u16 mapped = table ? table[byte] : 0;
        if (mapped)
            out[i] = mapped;
        else if (MultiByteToWideChar(CP_ACP, 0, &text[i], 1, &out[i], 1) != 1)
            out[i] = byte;
    }
    out[count] = 0;
    return out;
}

char16_t* MapNarrowText(const char* text, i16 len) { return MapBytesWithTable(NarrowTextTable(), text, len); }

void WinDrawChars(const char* text, i16 len, i16 x, i16 y) { Draw(nullptr, text, len, x, y); }

void WinDrawCharsMapped(const char* text, i16 len, i16 x, i16 y) { Draw(NarrowTextTable(), text, len, x, y); }

void WinDrawCharsWithTable(const u16* table, const char* text, i16 len, i16 x, i16 y) { Draw(table, text, len, x, y); }

i16 FntCharsWidth(const char* text, i16 len) { return Width(nullptr, text, len); }

i16 FntCharsWidthMapped(const char* text, i16 len) { return Width(NarrowTextTable(), text, len); }

i16 FntCharsWidthWithTable(const u16* table, const char* text, i16 len) { return Width(table, text, len); }

i16 FntCharWidth(char ch) { return Width(nullptr, &ch, 1); }

i16 FntCharWidthMapped(char ch) { return Width(NarrowTextTable(), &ch, 1); }

i16 FntLineHeight()
{
    const TEXTMETRICW metrics = Metrics();
    // The external leading is the gap the font asks for between rows and is not part of tmHeight:
    // a height of 16 with a leading of 1 gives 17.
    return static_cast<i16>(metrics.tmHeight + metrics.tmExternalLeading);
}

i16 FntBaseLine() { return static_cast<i16>(Metrics().tmAscent); }
