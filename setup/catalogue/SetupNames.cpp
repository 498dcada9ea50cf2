#include "setup/catalogue/SetupNames.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bytes a name on the device may not hold: control characters and \ / : * ? " < > |,
// told by one look in a table.
constexpr std::array<bool, 256> kRefused = [] {
    std::array<bool, 256> refused{};
    for (int c = 0; c < 0x20; ++c)
        refused[c] = true;
    for (unsigned char c : std::string_view("\x7F\\/:*?\"<>|"))
        refused[c] = true;
    return refused;
}();

// A name of fitting length that holds no byte to refuse, told in one look at each byte.
bool Fits(std::string_view name)
{
    return name.size() <= kMaxNameLength &&
           std::none_of(name.begin(), name.end(), [](char c) { return kRefused[static_cast<unsigned char>(c)]; });
}

}  // namespace

bool IsPlainName(std::string_view name) { return !name.empty() && name != "." && name != ".." && Fits(name); }

std::string NameFault(std::string_view name)
{
    // Most names hold nothing to refuse.
    if (Fits(name))
        return {};
    if (name.size() > kMaxNameLength)
        return "is " + std::to_string(name.size()) + " bytes long, more than the " + std::to_string(kMaxNameLength) +
               " bytes a name on the device may have";
    for (unsigned char c : name) {
        std::string what;
        if (c == '\n' || c == '\r')
            what = "a line break";
        else if (c < 0x20 || c == 0x7F)
            what = "a control character";
        else if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            what = std::string("the character '") + static_cast<char>(c) + "'";
        if (!what.empty())
            return "holds " + what + ", which a name on the device may not hold";
    }
    return {};
}

std::string PathNameFault(std::string_view path, char separator)
{
    while (!path.empty()) {
        std::size_t cut = path.find(separator);
        std::string_view name = path.substr(0, cut);
        if (std::string fault = NameFault(name); !fault.empty())
            return "the name \"" + std::string(name) + "\" " + fault;
        if (cut == std::string_view::npos)
            break;
        path.remove_prefix(cut + 1);
    }
    return {};
}

bool IsPlainRelativePath(std::string_view path, char separator, bool allowEmpty)
{
    if (path.empty())
        return allowEmpty;
    for (;;) {
        std::size_t cut = path.find(separator);
        if (!IsPlainName(path.substr(0, cut)))
            return false;
        if (cut == std::string_view::npos)
            return true;
        path.remove_prefix(cut + 1);
    }
}

std::string_view BaseName(std::string_view path)
{
    if (path.empty())
        return path;  // an empty view may point nowhere, which the search may not be given
    // The last separator of either kind, each sought from the end as the C library seeks it.
    const auto after = [path](char separator) -> std::size_t {
        const void* found = ::memrchr(path.data(), separator, path.size());
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - path.data()) + 1 : 0;
    };
    return path.substr(std::max(after('\\'), after('/')));
}

std::string WithSeparator(std::string_view path, char separator)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\' || c == '/')
            c = separator;
    return out;
}

bool IsPlainDeviceFolder(std::string_view folder)
{
    // Most records name no folder, which is the device's own.
    return folder.empty() || IsPlainRelativePath(WithSeparator(folder, '\\'), '\\', true);
}

std::string DeviceFolderFault(std::string_view folder)
{
    // No folder (most records name none) is the device's own folder.
    if (folder.empty() || IsPlainDeviceFolder(folder))
        return {};
    const std::string named = "names a device folder (\"" + std::string(folder) + "\")";
    const std::string fault = PathNameFault(WithSeparator(folder, '\\'), '\\');
    return fault.empty() ? named + " that is not a plain name" : named + " in which " + fault;
}
