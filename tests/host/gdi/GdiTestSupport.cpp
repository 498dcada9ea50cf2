/*
 * Reads the screen row by row from its top-left corner, ending every row, the last included, with
 * a newline.
 */
#include "GdiTestSupport.h"

namespace gdi_test {

std::string ScreenTest::Picture(std::uint32_t ink, int rows, int columns)
{
    std::string out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            out += Pixel(x, y) == ink ? '#' : '.';
        out += '\n';
    }
    return out;
}

}  // namespace gdi_test
