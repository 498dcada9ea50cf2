// Logical fonts and the font files added at run time.
#include <string>

#include "host/gdi/FontMapper.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"

namespace {

// Host file paths are UTF-8.
std::string PathFromWide(LPCWSTR path)
{
    std::string out;
    for (std::size_t i = 0; path[i] != 0; ++i) {
        char32_t c = path[i];
        if (c >= 0xD800 && c < 0xDC00 && path[i + 1] >= 0xDC00 && path[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font)
        return HFONT();
    // The record is kept as given; faces and sizes are mapped when text is drawn.
    return HFONT(host::gdi::ObjectTable::Instance().Add(host::gdi::FontObject{*font}));
}

int AddFontResourceW(LPCWSTR path)
{
    if (!path || path[0] == 0)
        return 0;
    return host::gdi::FontMapper::Instance().Add(PathFromWide(path));
}

BOOL RemoveFontResourceW(LPCWSTR path)
{
    if (!path)
        return FALSE;
    return host::gdi::FontMapper::Instance().Remove(PathFromWide(path)) ? TRUE : FALSE;
}
