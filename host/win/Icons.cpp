// Icons of the program's resources, decoded once, and the display told of a top-level
// window's icon.
#include <map>
#include <vector>

#include "host/display/Display.h"
#include "host/image/PngDecoder.h"
#include "host/res/Resources.h"
#include "host/win/WindowTable.h"

namespace host::win {
namespace {

std::vector<host::image::DecodedPng>& Loaded()
{
    static std::vector<host::image::DecodedPng> icons;
    return icons;
}

// Each resource is decoded once: loading it again gives the same icon.
std::map<std::uint32_t, HICON>& ByResource()
{
    static std::map<std::uint32_t, HICON> byResource;
    return byResource;
}

}  // namespace

void ShowIconOnDisplay(HICON icon)
{
    if (!icon || icon.id() > Loaded().size())
        return;
    const host::image::DecodedPng& picture = Loaded()[icon.id() - 1];
    host::display::Current().ShowIcon(picture.pixels, picture.width, picture.height);
}

}  // namespace host::win

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC found = FindResourceW(instance, name, u"ICON");
    if (!found)
        return HICON();
    if (auto known = host::win::ByResource().find(found.id()); known != host::win::ByResource().end())
        return known->second;
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    host::image::DecodedPng picture;
    if (host::image::DecodePng(bytes, SizeofResource(instance, found), &picture) != host::image::PngError::None)
        return HICON();
    auto& icons = host::win::Loaded();
    icons.push_back(std::move(picture));
    HICON icon(static_cast<std::uint32_t>(icons.size()));
    host::win::ByResource()[found.id()] = icon;
    return icon;
}
