/*
 * Allocates the pixel memory of a bitmap and describes it to drawing code as a canvas. Make checks
 * size and depth, then fixes the row length that the rest relies on. GetCanvas turns the row order
 * into a start address and a signed stride, so rows are counted from the top either way. The
 * canvas points into the bitmap's own memory and must not outlive it.
 */
#include "host/gdi/BitmapObject.h"

namespace host::gdi {
namespace {

constexpr std::size_t kMaxBitmapBytes = std::size_t(256) << 20;

}  // namespace

std::unique_ptr<BitmapObject> BitmapObject::Make(int width, int height, int bitsPerPixel, bool bottomUp,
                                                 bool dibSection)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    // DIB rows are padded to 32 bits, device bitmap rows to 16 bits, as the stored layouts have them.
    const std::size_t bitsPerRow = static_cast<std::size_t>(width) * bitsPerPixel;
    // Three pixels at 24 bits are 72 bits: 12 bytes in a DIB section, 10 in a device bitmap.
    const std::size_t rowBytes = dibSection ? ((bitsPerRow + 31) / 32) * 4 : ((bitsPerRow + 15) / 16) * 2;
    // The largest product, 131068 by 32767, stays just under 2^32.
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (bytes > kMaxBitmapBytes)
        return nullptr;
    std::unique_ptr<BitmapObject> b(new BitmapObject);
    b->m_width = width;
    b->m_height = height;
    b->m_bitsPerPixel = bitsPerPixel;
    b->m_bottomUp = bottomUp;
    b->m_dibSection = dibSection;
    b->m_widthBytes = static_cast<std::ptrdiff_t>(rowBytes);
    b->m_byteSize = bytes;
    b->m_bits = std::make_unique<std::uint8_t[]>(bytes);  // zeroed: a new bitmap is black
    return b;
}

Canvas BitmapObject::GetCanvas()
{
    Canvas c;
    c.width = m_width;
    c.height = m_height;
    c.format = m_bitsPerPixel == 32 ? PixelFormat::Xrgb32
             : m_bitsPerPixel == 24 ? PixelFormat::Bgr24
                                    : PixelFormat::Mono1;
    if (m_bottomUp) {
        // With two rows of 12 bytes the top row starts at byte 12, and the stride of -12 leads to
        // byte 0.
        c.top = m_bits.get() + static_cast<std::ptrdiff_t>(m_height - 1) * m_widthBytes;
        c.stride = -m_widthBytes;
    } else {
        c.top = m_bits.get();
        c.stride = m_widthBytes;
    }
    return c;
}

}  // namespace host::gdi
