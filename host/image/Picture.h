// A picture decoded from PNG bytes held in memory, drawn into a device context: the
// image object of the content and drawing code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/image/PngDecoder.h"
#include "host/win/WinTypes.h"

namespace host::image {

class Picture {
public:
    // Replaces what the picture held; a picture that fails to decode is left without
    // pixel data (and draws nothing).
    PngError Decode(const std::uint8_t* bytes, std::size_t size);

    int Width() const { return m_png.width; }
    int Height() const { return m_png.height; }
    bool HasPixels() const { return !m_png.pixels.empty(); }
    // 0xAARRGGBB, top row first.
    const std::vector<std::uint32_t>& Pixels() const { return m_png.pixels; }

    // Draws the picture with its top-left corner at (x, y) of the device context, within
    // its clipping. Translucent pixels are blended over what is there, in proportion to
    // their alpha; fully transparent ones leave it unchanged. False when nothing could
    // be drawn: no pixel data, or the drawing calls failed.
    bool Draw(HDC hdc, int x, int y) const;

private:
    DecodedPng m_png;
    bool m_translucent = false;  // some pixel has alpha below 255
};

}  // namespace host::image
