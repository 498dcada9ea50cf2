#include "setup/catalogue/SetupNames.h"

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
        if (std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    }
    return true;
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

std::string BaseName(std::string_view path)
{
    std::size_t cut = path.find_last_of("\\/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string WithSeparator(std::string_view path, char separator)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\' || c == '/')
            c = separator;
    return out;
}

bool IsPlainDeviceFolder(std::string_view folder) { return IsPlainRelativePath(WithSeparator(folder, '\\'), '\\', true); }
