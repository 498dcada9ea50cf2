// The colours of the system's window elements: white windows, a blue caption, grey
// buttons with 3-D edges.
#include "host/gdi/SystemColors.h"

#include <array>

#include "host/gdi/ObjectTable.h"
#include "host/win/WinUser.h"

namespace {

// Valid indexes run from 0 to 30. The table is built at compile time, so a COLOR_ constant beyond
// that in MakeColors stops the build.
constexpr int kColorCount = 31;

constexpr std::array<COLORREF, kColorCount> MakeColors()
{
    std::array<COLORREF, kColorCount> c{};
    // Indexes not set below keep this grey.
    c.fill(RGB(192, 192, 192));
    c[COLOR_SCROLLBAR] = RGB(200, 200, 200);
    c[COLOR_BACKGROUND] = RGB(0, 128, 128);
    c[COLOR_ACTIVECAPTION] = RGB(0, 0, 160);
    c[COLOR_INACTIVECAPTION] = RGB(128, 128, 128);
    c[COLOR_MENU] = RGB(255, 255, 255);
    c[COLOR_WINDOW] = RGB(255, 255, 255);
    c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    c[COLOR_MENUTEXT] = RGB(0, 0, 0);
    c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    c[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    c[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
    c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    c[COLOR_BTNFACE] = RGB(192, 192, 192);
    c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    c[COLOR_BTNTEXT] = RGB(0, 0, 0);
    c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    c[COLOR_3DDKSHADOW] = RGB(0, 0, 0);
    c[COLOR_3DLIGHT] = RGB(223, 223, 223);
    c[COLOR_STATIC] = RGB(255, 255, 255);
    c[COLOR_STATICTEXT] = RGB(0, 0, 0);
    return c;
}

constexpr std::array<COLORREF, kColorCount> kColors = MakeColors();

bool IsColorIndex(int index) { return index >= 0 && index < kColorCount; }

}  // namespace

// An index out of range gives 0, which is also the value of black, so the result alone does not
// reveal a bad index.
DWORD GetSysColor(int index) { return IsColorIndex(index) ? kColors[static_cast<std::size_t>(index)] : 0; }

HBRUSH GetSysColorBrush(int index)
{
    if (!IsColorIndex(index))
        return HBRUSH();
    // One stock brush per colour, made on first use and never deleted.
    static std::array<std::uint32_t, kColorCount> brushes{};
    // Zero can mean "not made yet" because table ids start at 0x100. The brush is added as stock,
    // so DeleteObject on the returned handle leaves the remembered id valid.
    std::uint32_t& id = brushes[static_cast<std::size_t>(index)];
    if (id == 0)
        id = host::gdi::ObjectTable::Instance().Add(
            host::gdi::BrushObject{host::gdi::BrushObject::Kind::Solid, kColors[static_cast<std::size_t>(index)], {}},
            true);
    return HBRUSH(id);
}

namespace host::gdi {

const BrushObject* BrushFromHandle(HBRUSH brush)
{
    const std::uint32_t id = brush.id();
    // Handle 1 names colour 0 and handle 31 colour 30. These never clash with real brushes, whose
    // ids start at 0x100; 0 or 32 goes on to the table and finds nothing. A larger kColorCount
    // must stay below that start.
    if (id >= 1 && id <= static_cast<std::uint32_t>(kColorCount))
        return ObjectTable::Instance().Find<BrushObject>(GetSysColorBrush(static_cast<int>(id - 1)).id());
    return ObjectTable::Instance().Find<BrushObject>(id);
}

}  // namespace host::gdi
