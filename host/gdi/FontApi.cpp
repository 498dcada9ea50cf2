// Logical fonts and the font files added at run time.
#include <string>

#include "host/gdi/FontMapper.h"
#include "host/gdi/ObjectTable.h"
#include "host/gdi/WinGdi.h"
#include "host/sys/DeviceFolder.h"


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
    return host::gdi::FontMapper::Instance().Add(host::sys::ToUtf8(path));
}

BOOL RemoveFontResourceW(LPCWSTR path)
{
    if (!path)
        return FALSE;
    return host::gdi::FontMapper::Instance().Remove(host::sys::ToUtf8(path)) ? TRUE : FALSE;
}
