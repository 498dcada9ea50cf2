// Block transfers between device contexts: BitBlt, StretchBlt (nearest pixel) and
// TransparentImage (a colour key left out).
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "host/gdi/DrawTarget.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/RasterOps.h"
#include "host/gdi/WinGdi.h"

using host::gdi::Canvas;
using host::gdi::DrawTarget;
using host::gdi::ObjectTable;

namespace {

// Where the source pixels come from: a canvas and the shift of the source's logical coordinates.
struct Source {
    Canvas canvas;
    POINT logicalOffset;
    // A monochrome source takes the destination's colours: 0 its text colour, 1 its back colour.
    std::uint32_t zeroColor = 0;
    std::uint32_t oneColor = 0xFFFFFF;
};

std::optional<Source> SourceFromDc(HDC hdc)
{
    DrawTarget t = host::gdi::TargetOf(hdc);
    if (!t.IsValid())
        return std::nullopt;
    return Source{t.canvas, t.logicalOffset};
}

std::optional<Source> SourceFromHandle(HANDLE handle)
{
    ObjectTable& table = ObjectTable::Instance();
    switch (table.TypeOf(handle.id())) {
    case OBJ_DC:
    case OBJ_MEMDC: return SourceFromDc(HDC(handle.id()));
    case OBJ_BITMAP: return Source{table.FindBitmap(handle.id())->GetCanvas(), POINT{}};
    default: return std::nullopt;
    }
}

// One axis of a transfer: destination start and length, and the source start and length it samples.
struct Axis {
    int dest;
    int destLength;
    int src;
    int srcLength;
    bool mirrored;
};

Axis MakeAxis(int dest, int destLength, int src, int srcLength)
{
    Axis a{std::min(dest, dest + destLength), std::abs(destLength), std::min(src, src + srcLength),
           std::abs(srcLength), (destLength < 0) != (srcLength < 0)};
    return a;
}

// The source coordinate sampled by destination offset i (nearest pixel).
int Sample(const Axis& a, int i)
{
    const int k = a.mirrored ? a.destLength - 1 - i : i;
    return a.src + static_cast<int>(static_cast<long long>(k) * a.srcLength / a.destLength);
}

// The common transfer, an unscaled copy from one 32-bit canvas into another, row by row with
// no block between: false (nothing done) for every other kind.
bool CopyRowsDirectly(const DrawTarget& dest, const Axis& ax, const Axis& ay, const Source& s, std::uint8_t table,
                      const std::optional<std::uint32_t>& transparent)
{
    const Canvas& c = dest.canvas;
    if (table != host::gdi::Rop3Table(SRCCOPY) || transparent || ax.mirrored || ay.mirrored ||
        ax.srcLength != ax.destLength || ay.srcLength != ay.destLength || s.canvas.top == c.top ||
        s.canvas.format != host::gdi::PixelFormat::Xrgb32 || c.format != host::gdi::PixelFormat::Xrgb32)
        return false;
    const RECT destRect = dest.ToCanvas(RECT{ax.dest, ay.dest, ax.dest + ax.destLength, ay.dest + ay.destLength});
    const int shiftX = ax.src + s.logicalOffset.x - destRect.left;
    const int shiftY = ay.src + s.logicalOffset.y - destRect.top;
    bool aligned = true;
    host::gdi::ForEachClippedSpan(dest, destRect, [&](int y, int left, int right) {
        const int sy = y + shiftY;
        // Pixels the source canvas lacks stay out of the transfer.
        left = std::max(left, -shiftX);
        right = std::min(right, s.canvas.width - shiftX);
        if (sy < 0 || sy >= s.canvas.height || left >= right)
            return;
        std::uint32_t* to = c.Row32(y);
        const std::uint32_t* from = s.canvas.Row32(sy);
        if (!to || !from) {
            aligned = false;
            return;
        }
        for (int x = left; x < right; ++x)
            to[x] = from[x + shiftX] & 0xFFFFFF;
    });
    return aligned;
}

BOOL Transfer(HDC destDc, Axis ax, Axis ay, const std::optional<Source>& source, DWORD rop,
              std::optional<std::uint32_t> transparent)
{
    DrawTarget dest = host::gdi::TargetOf(destDc);
    const std::uint8_t table = host::gdi::Rop3Table(rop);
    const bool usesSource = host::gdi::Rop3UsesSource(table);
    if (!dest.IsValid() || (usesSource && !source) || ax.destLength == 0 || ay.destLength == 0)
        return dest.IsValid() && (!usesSource || source) ? TRUE : FALSE;
    if (usesSource && (ax.srcLength == 0 || ay.srcLength == 0))
        return FALSE;
    const host::gdi::BrushObject* brush =
        ObjectTable::Instance().Find<host::gdi::BrushObject>(dest.dc->state.brush, true);
    const host::gdi::BrushSampler pattern(brush, dest);
    if (host::gdi::Rop3UsesPattern(table) && pattern.IsNull())
        return TRUE;

    if (usesSource && CopyRowsDirectly(dest, ax, ay, *source, table, transparent))
        return TRUE;
    // Read the sampled source block first, so a transfer within one canvas sees the old pixels.
    // Pixels the source canvas lacks stay out of the transfer.
    constexpr std::uint32_t kMissing = 0xFF000000;
    std::vector<std::uint32_t> block;
    if (usesSource) {
        Source s = *source;
        if (s.canvas.format == host::gdi::PixelFormat::Mono1) {
            s.zeroColor = host::gdi::PixelFromColorRef(dest.dc->state.textColor);
            s.oneColor = host::gdi::PixelFromColorRef(dest.dc->state.bkColor);
        }
        block.resize(static_cast<std::size_t>(ax.destLength) * ay.destLength, kMissing);
        const bool unscaled = !ax.mirrored && ax.srcLength == ax.destLength;
        for (int j = 0; j < ay.destLength; ++j) {
            const int sy = Sample(ay, j) + s.logicalOffset.y;
            if (sy < 0 || sy >= s.canvas.height)
                continue;
            // An unscaled row of a 32-bit source is one copy of the part the source has.
            if (const std::uint32_t* from = unscaled ? s.canvas.Row32(sy) : nullptr) {
                const int first = std::max(0, -(ax.src + s.logicalOffset.x));
                const int last = std::min(ax.destLength, s.canvas.width - (ax.src + s.logicalOffset.x));
                for (int i = first; i < last; ++i)
                    block[static_cast<std::size_t>(j) * ax.destLength + i] = from[ax.src + s.logicalOffset.x + i] & 0xFFFFFF;
                continue;
            }
            for (int i = 0; i < ax.destLength; ++i) {
                const int sx = Sample(ax, i) + s.logicalOffset.x;
                if (sx < 0 || sx >= s.canvas.width)
                    continue;
                std::uint32_t p = s.canvas.Read(sx, sy);
                if (s.canvas.format == host::gdi::PixelFormat::Mono1)
                    p = p ? s.oneColor : s.zeroColor;
                block[static_cast<std::size_t>(j) * ax.destLength + i] = p;
            }
        }
    }
    const RECT destRect = dest.ToCanvas(RECT{ax.dest, ay.dest, ax.dest + ax.destLength, ay.dest + ay.destLength});
    const Canvas& c = dest.canvas;
    const bool plainCopy = usesSource && table == host::gdi::Rop3Table(SRCCOPY) && !transparent;
    host::gdi::ForEachClippedSpan(dest, destRect, [&](int y, int left, int right) {
        const std::size_t row = static_cast<std::size_t>(y - destRect.top) * ax.destLength;
        // A plain copy into 32-bit pixels needs no raster operation per pixel.
        if (std::uint32_t* to = plainCopy ? c.Row32(y) : nullptr) {
            const std::uint32_t* from = block.data() + row + static_cast<std::size_t>(left - destRect.left);
            for (int x = left; x < right; ++x, ++from)
                if (*from != kMissing)
                    to[x] = *from;
            return;
        }
        for (int x = left; x < right; ++x) {
            std::uint32_t s = 0;
            if (usesSource) {
                s = block[row + static_cast<std::size_t>(x - destRect.left)];
                if (s == kMissing || (transparent && s == *transparent))
                    continue;
            }
            c.Write(x, y, host::gdi::ApplyRop3(table, pattern.IsNull() ? 0 : pattern.At(x, y), s, c.Read(x, y)));
        }
    });
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    const bool usesSource = host::gdi::Rop3UsesSource(host::gdi::Rop3Table(rop));
    return Transfer(dest, MakeAxis(x, width, srcX, width), MakeAxis(y, height, srcY, height),
                    usesSource ? SourceFromDc(src) : std::nullopt, rop, std::nullopt);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop)
{
    const bool usesSource = host::gdi::Rop3UsesSource(host::gdi::Rop3Table(rop));
    return Transfer(dest, MakeAxis(x, width, srcX, srcWidth), MakeAxis(y, height, srcY, srcHeight),
                    usesSource ? SourceFromDc(src) : std::nullopt, rop, std::nullopt);
}

BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE srcDcOrBitmap, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF transparent)
{
    std::optional<Source> source = SourceFromHandle(srcDcOrBitmap);
    if (!source)
        return FALSE;
    return Transfer(dest, MakeAxis(x, width, srcX, srcWidth), MakeAxis(y, height, srcY, srcHeight), source, SRCCOPY,
                    host::gdi::PixelFromColorRef(transparent));
}
