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

namespace {

// Font files are named by device paths, as every file of the handheld; empty when the path
// does not resolve inside the device folder.
std::string MachineFontPath(LPCWSTR path)
{
    host::sys::ResolvedPath resolved;
    if (!path || !host::sys::ResolveDevicePath(path, &resolved))
        return {};
    return resolved.path.string();
}

}  // namespace

int AddFontResourceW(LPCWSTR path)
{
    std::string file = MachineFontPath(path);
    return file.empty() ? 0 : host::gdi::FontMapper::Instance().Add(file);
}

BOOL RemoveFontResourceW(LPCWSTR path)
{
    std::string file = MachineFontPath(path);
    return !file.empty() && host::gdi::FontMapper::Instance().Remove(file) ? TRUE : FALSE;
}
