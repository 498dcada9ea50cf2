// Decoding keeps the pixels with their alpha; drawing goes through an offscreen DIB
// section that is blended with the destination and copied back.
#include "host/image/Picture.h"

#include <algorithm>

#include "host/gdi/WinGdi.h"

namespace host::image {
namespace {

std::uint32_t Blend(std::uint32_t source, std::uint32_t destination)
{
    const std::uint32_t alpha = source >> 24;
    if (alpha == 255)
        return source & 0xFFFFFF;
    if (alpha == 0)
        return destination & 0xFFFFFF;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t s = (source >> shift) & 0xFF;
        const std::uint32_t d = (destination >> shift) & 0xFF;
        result |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

// A top-down 32-bit DIB section selected into its own memory DC, released on scope exit.
class Offscreen {
public:
    Offscreen(HDC reference, int width, int height)
    {
        m_dc = CreateCompatibleDC(reference);
        if (!m_dc)
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!m_bitmap || bits == nullptr)
            return;
        m_previous = SelectObject(m_dc, m_bitmap);
        m_bits = static_cast<std::uint32_t*>(bits);
    }
    ~Offscreen()
    {
        if (m_bits != nullptr)
            SelectObject(m_dc, m_previous);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    HDC Dc() const { return m_dc; }
    // Null when the bitmap could not be made. Pixels are 0x00RRGGBB, top row first.
    std::uint32_t* Bits() const { return m_bits; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    std::uint32_t* m_bits = nullptr;
};

}  // namespace

PngError Picture::Decode(const std::uint8_t* bytes, std::size_t size)
{
    const PngError result = DecodePng(bytes, size, &m_png);
    m_translucent = std::any_of(m_png.pixels.begin(), m_png.pixels.end(),
                                [](std::uint32_t pixel) { return (pixel >> 24) != 255; });
    return result;
}

bool Picture::Draw(HDC hdc, int x, int y) const
{
    if (!HasPixels())
        return false;
    const int width = Width();
    const int height = Height();
    Offscreen offscreen(hdc, width, height);
    std::uint32_t* bits = offscreen.Bits();
    if (bits == nullptr)
        return false;
    // Only a translucent picture needs what lies under it.
    if (m_translucent && !BitBlt(offscreen.Dc(), 0, 0, width, height, hdc, x, y, SRCCOPY))
        return false;
    for (std::size_t i = 0; i < m_png.pixels.size(); ++i)
        bits[i] = Blend(m_png.pixels[i], bits[i]);
    return BitBlt(hdc, x, y, width, height, offscreen.Dc(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace host::image
