// Making bitmaps: screen-compatible ones, device bitmaps from bits, and DIB sections
// whose bits the caller reads and writes directly.
#include <cstring>

#include "host/gdi/DrawTarget.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"

using host::gdi::BitmapObject;
using host::gdi::ObjectTable;

namespace {

HBITMAP Keep(std::unique_ptr<BitmapObject> bitmap)
{
    if (!bitmap)
        return HBITMAP();
    return HBITMAP(ObjectTable::Instance().Add(std::move(bitmap)));
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    if (!host::gdi::FindDc(hdc))
        return HBITMAP();
    return Keep(BitmapObject::Make(width, height, 32, false, false));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1)
        return HBITMAP();
    std::unique_ptr<BitmapObject> bitmap =
        BitmapObject::Make(width, height, static_cast<int>(bitsPerPixel), false, false);
    if (bitmap && bits)
        std::memcpy(bitmap->Bits(), bits, bitmap->ByteSize());
    return Keep(std::move(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    if (bits)
        *bits = nullptr;
    // Only bits of our own: no file-mapping sections, no palette-indexed formats.
    if (!info || usage != DIB_RGB_COLORS || section)
        return HBITMAP();
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return HBITMAP();
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biHeight == 0 || h.biHeight < -32767)
        return HBITMAP();
    // A positive height is a bottom-up bitmap: its first row in memory is the bottom one.
    const bool bottomUp = h.biHeight > 0;
    const int height = bottomUp ? h.biHeight : -h.biHeight;
    std::unique_ptr<BitmapObject> bitmap = BitmapObject::Make(h.biWidth, height, h.biBitCount, bottomUp, true);
    if (!bitmap)
        return HBITMAP();
    void* memory = bitmap->Bits();
    HBITMAP handle = Keep(std::move(bitmap));
    if (bits)
        *bits = memory;
    return handle;
}
