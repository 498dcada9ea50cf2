// A bitmap's pixel memory: screen-compatible 32-bit bitmaps, monochrome bitmaps and
// DIB sections whose bits the caller reaches through a pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/gdi/Canvas.h"

namespace host::gdi {

class BitmapObject {
public:
    // Null when the size is not positive or the memory would be unreasonably large.
    static std::unique_ptr<BitmapObject> Make(int width, int height, int bitsPerPixel, bool bottomUp, bool dibSection);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    std::ptrdiff_t WidthBytes() const { return m_widthBytes; }
    bool IsDibSection() const { return m_dibSection; }
    std::uint8_t* Bits() { return m_bits.get(); }
    std::size_t ByteSize() const { return m_byteSize; }
    Canvas GetCanvas();

private:
    BitmapObject() = default;

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    bool m_bottomUp = false;
    bool m_dibSection = false;
    std::ptrdiff_t m_widthBytes = 0;
    std::size_t m_byteSize = 0;
    std::unique_ptr<std::uint8_t[]> m_bits;
};

}  // namespace host::gdi
