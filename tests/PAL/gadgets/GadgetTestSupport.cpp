// The cell font, the event queue reader and the gadget fixture.
#include "GadgetTestSupport.h"

#include <cstring>

#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "host/gdi/Surface.h"
#include "tests/PAL/ApplicationLib/EventBytes.h"

namespace gadget_test {

namespace {

// Widths depend on the number of characters and on bold, not on the letters, so tests can work out
// text positions by arithmetic.
class CellFont : public CFont {
public:
    explicit CellFont(CellFontFactory* factory) : m_factory(factory) {}
    CFontFactory* GetFactory() override { return m_factory; }
    bool Init(CFontIdAllocator*) override { return true; }
    // Fonts are made with new and end here; the private destructor rules out any other way.
    void Release() override { delete this; }
    void Select(CUiServices*, const FontSpec* spec) override
    {
        // Widths follow the last Select: five characters measure 30 pixels, or 35 once a style of
        // 2 or more was selected.
        m_bold = spec->style >= 2;
        FntSetFont(0);
    }
    i16 CharWidth(CUiServices*, char) override { return Cell(); }
    i16 CharsWidth(CUiServices*, const char*, i16 len) override { return static_cast<i16>(Cell() * len); }
    void DrawChars(CUiServices*, const char* text, i16 len, i16 x, i16 y) override { WinDrawChars(text, len, x, y); }

private:
    ~CellFont() override = default;
    i16 Cell() const { return m_bold ? kBoldCellWidth : kCellWidth; }
    CellFontFactory* m_factory;
    bool m_bold = false;
};

}  // namespace

CFont* CellFontFactory::CreateFont(u32 key)
{
    // Any other family or variant gets null.
    return FontKeyFamily(key) == kCellFont.family && FontKeyVariant(key) == 0 ? new CellFont(this) : nullptr;
}

std::vector<PalEvent> TakeEvents(u32 type)
{
    std::vector<PalEvent> events;
    for (const PalEvent& event : event_bytes::TakeQueuedEvents())
        if (event.eType == type)
            events.push_back(event);
    return events;
}

u16 DataWord(const PalEvent& event, int index)
{
    // memcpy avoids reading raw bytes through a u16 pointer; index 1 means bytes 2 and 3.
    u16 word;
    std::memcpy(&word, event.data.raw + 2 * index, 2);
    return word;
}

void GadgetTest::SetUp()
{
    // The base comes first, as the services are read from the application.
    PalTest::SetUp();
    ui = *g_pApplication->UiServicesField();
    ASSERT_NE(ui, nullptr);
    ui->FontManager().AddFactory(&cells);
}

i16 GadgetTest::CellLineHeight()
{
    // FntSetFont returns the font it replaces, which is put back after measuring.
    const i32 previous = FntSetFont(0);
    const i16 height = FntLineHeight();
    FntSetFont(previous);
    return height;
}

u32 GadgetTest::FormPixel(HWND formWindow, int x, int y) const
{
    POINT p{x, y};
    ClientToScreen(formWindow, &p);
    // The mask leaves the 24 colour bits.
    return host::gdi::Screen().At(p.x, p.y) & 0xFFFFFF;
}

}  // namespace gadget_test
