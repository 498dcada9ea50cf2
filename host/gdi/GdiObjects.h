// The records behind GDI handles: pens, brushes, fonts, bitmaps, regions, palettes and
// device contexts, all kept in one object table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "host/gdi/BitmapObject.h"
#include "host/gdi/Region.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace host::gdi {

struct PenObject {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
};

struct BrushObject {
    enum class Kind : std::uint8_t { Solid, Null, Pattern };
    Kind kind = Kind::Solid;
    COLORREF color = 0;
    Surface pattern;  // a copy of the pattern bitmap's pixels, 0x00RRGGBB
};

struct FontObject {
    LOGFONTW logFont;
};

struct RegionObject {
    Region region;
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
};

// What SaveDC keeps and RestoreDC puts back.
struct DcState {
    std::uint32_t pen = 0;
    std::uint32_t brush = 0;
    std::uint32_t font = 0;
    std::uint32_t bitmap = 0;  // memory device contexts only
    std::uint32_t palette = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    POINT brushOrigin;
    POINT position;
    POINT viewportOrigin;
    std::optional<Region> clip;  // device coordinates of the context; none = no clip of its own
};

struct DeviceContext {
    bool memory = false;
    POINT origin;    // screen position of the context's device (0, 0); screen contexts only
    Region visible;  // screen coordinates; screen contexts only
    DcState state;
    std::vector<DcState> saved;
};

using GdiObject =
    std::variant<PenObject, BrushObject, FontObject, std::unique_ptr<BitmapObject>, RegionObject, PaletteObject,
                 DeviceContext>;

}  // namespace host::gdi
