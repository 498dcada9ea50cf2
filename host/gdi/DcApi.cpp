// Device contexts: screen and memory contexts, object selection, SaveDC/RestoreDC and
// the device's capabilities.
#include <array>

#include "host/gdi/DrawTarget.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"
#include "host/gdi/WindowDC.h"

using host::gdi::DcState;
using host::gdi::DeviceContext;
using host::gdi::FindDc;
using host::gdi::ObjectTable;

namespace {

constexpr int kDefaultPaletteIndex = 15;

// A context starts with a stock object in its pen, brush, font and palette slots, so the first
// SelectObject has a previous handle to return. Only a memory context gets a bitmap, since a
// screen context draws on the screen itself.
DeviceContext NewContext(bool memory)
{
    ObjectTable& table = ObjectTable::Instance();
    DeviceContext dc;
    dc.memory = memory;
    dc.state.pen = table.StockObject(BLACK_PEN);
    dc.state.brush = table.StockObject(WHITE_BRUSH);
    dc.state.font = table.StockObject(SYSTEM_FONT);
    dc.state.palette = table.StockObject(kDefaultPaletteIndex);
    if (memory)
        dc.state.bitmap = table.DefaultBitmap();
    return dc;
}

// The ids that a state holds on to. An object slot added to DcState must be listed here too, or
// RestoreDC will drop states without releasing that object.
std::array<std::uint32_t, 5> HeldObjects(const DcState& s) { return {s.pen, s.brush, s.font, s.bitmap, s.palette}; }

void ReleaseAll(const DcState& s)
{
    for (std::uint32_t id : HeldObjects(s))
        ObjectTable::Instance().Released(id);
}

}  // namespace

namespace host::gdi {

// The visible region is in screen pixels, not relative to origin: ClipOf uses it unshifted and
// applies origin to the context's own clip only.
HDC CreateScreenDC(POINT origin, const Region& visible)
{
    DeviceContext dc = NewContext(false);
    dc.origin = origin;
    dc.visible = visible;
    return HDC(ObjectTable::Instance().Add(std::move(dc)));
}

void DestroyScreenDC(HDC hdc) { ObjectTable::Instance().RemoveDc(hdc.id()); }

}  // namespace host::gdi

HDC CreateCompatibleDC(HDC hdc)
{
    // Every context is compatible with the one 32-bit display; a stale reference is refused.
    if (hdc && !FindDc(hdc))
        return HDC();
    return HDC(ObjectTable::Instance().Add(NewContext(true)));
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !dc->memory)
        return FALSE;  // screen contexts belong to the window manager (ReleaseDC, EndPaint)
    return ObjectTable::Instance().RemoveDc(hdc.id()) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = FindDc(hdc);
    ObjectTable& table = ObjectTable::Instance();
    if (!dc)
        return HGDIOBJ();
    std::uint32_t* slot = nullptr;
    // The type recorded in the table picks the slot, not the handle's static type. Types without a
    // case, palettes among them, return a null handle and change nothing.
    switch (table.TypeOf(object.id())) {
    case OBJ_PEN: slot = &dc->state.pen; break;
    case OBJ_BRUSH: slot = &dc->state.brush; break;
    case OBJ_FONT: slot = &dc->state.font; break;
    case OBJ_BITMAP:
        // A screen context has no bitmap to exchange, so the selection is refused.
        if (!dc->memory)
            return HGDIOBJ();
        slot = &dc->state.bitmap;
        break;
    case OBJ_REGION:
        // The platform answers a region's selection with the kind of the new clip.
        return HGDIOBJ(static_cast<std::uint32_t>(SelectClipRgn(hdc, HRGN(object.id()))));
    default: return HGDIOBJ();
    }
    // The new id is stored before Released is called for the old one, so the table is told only
    // once the context is in its new state.
    const std::uint32_t previous = *slot;
    *slot = object.id();
    table.Released(previous);
    return HGDIOBJ(previous);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return HGDIOBJ();
    switch (type) {
    case OBJ_PEN: return HGDIOBJ(dc->state.pen);
    case OBJ_BRUSH: return HGDIOBJ(dc->state.brush);
    case OBJ_FONT: return HGDIOBJ(dc->state.font);
    case OBJ_PAL: return HGDIOBJ(dc->state.palette);
    case OBJ_BITMAP: return HGDIOBJ(dc->state.bitmap);
    default: return HGDIOBJ();
    }
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return 0;
    // Pushes a copy and leaves the current state in use. The returned level is the new depth, so
    // the first save gives 1.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // A negative level counts back from the latest save.
    const int level = saved < 0 ? depth + 1 + saved : saved;
    // Levels count from 1. With three saves, -1 becomes 3 and -3 becomes 1, while 0 and -4 both
    // come to 0 and are refused.
    if (level < 1 || level > depth)
        return FALSE;
    // The outgoing state is kept aside because its object ids are still needed for the release
    // below.
    DcState current = std::move(dc->state);
    // Saves above the requested level are discarded with it. With depth 3 and level 1, entries 1
    // and 2 move to dropped, entry 0 becomes the current state and the stack ends empty. They must
    // be taken out before the resize destroys them.
    std::vector<DcState> dropped(std::make_move_iterator(dc->saved.begin() + level),
                                 std::make_move_iterator(dc->saved.end()));
    dc->state = std::move(dc->saved[static_cast<std::size_t>(level - 1)]);
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    // Releasing comes last, when the restored state is in place and the stack is trimmed, so that
    // the table is not told of a release while the old states are still in the context.
    ReleaseAll(current);
    for (const DcState& s : dropped)
        ReleaseAll(s);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    if (!FindDc(hdc))
        return 0;
    const host::gdi::ScreenExtent screen = host::gdi::ScreenSize();
    switch (index) {
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    // These answers describe the display and are the same for a memory context, whatever the
    // format of its bitmap.
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}
