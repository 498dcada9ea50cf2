#include "host/browser/PageAddress.h"

#include <filesystem>
#include <system_error>

#include "host/sys/CaseFold.h"
#include "host/sys/DeviceFolder.h"

namespace host::browser {
namespace {

bool HasPrefixIgnoringCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && host::sys::EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The %XX escapes of a file address read; false for a broken escape or a NUL.
bool Unescape(const std::string& text, std::string* out)
{
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            int low = high >= 0 ? HexValue(text[i + 2]) : -1;
            if (low < 0 || (high == 0 && low == 0))
                return false;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (c == '\0')
            return false;
        out->push_back(c);
    }
    return true;
}

bool IsInside(const std::filesystem::path& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end() && targetAt != target.end();
}

ResolvedAddress LocalFile(const std::string& path, const std::string& folder)
{
    std::filesystem::path file(path);
    if (file.is_relative())
        file = std::filesystem::path(folder) / file;
    file = file.lexically_normal();
    return {IsInside(file, folder) ? AddressKind::LocalFile : AddressKind::Outside, file.string()};
}

}  // namespace

bool IsWebAddress(const std::u16string& address)
{
    for (char16_t c : address)
        if (c <= 0x20 || c == 0x7F)
            return false;
    for (std::u16string_view scheme : {u"http://", u"https://"})
        if (HasPrefixIgnoringCase(address, scheme))
            return address.size() > scheme.size() && address[scheme.size()] != u'/';
    return false;
}

ResolvedAddress ResolveAddress(const std::u16string& address, const std::string& localFolder)
{
    if (address.empty() || (HasPrefixIgnoringCase(address, u"about:blank") && address.size() == 11))
        return {AddressKind::Blank, {}};
    if (IsWebAddress(address))
        return {AddressKind::Remote, {}};
    std::string text = host::sys::ToUtf8(address);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    if (HasPrefixIgnoringCase(address, u"file:")) {
        std::string rest = text.substr(5);
        // file:///path and file://localhost/path name the same file; another host is not this machine.
        if (rest.rfind("//", 0) == 0) {
            rest = rest.substr(2);
            if (rest.rfind("localhost/", 0) == 0)
                rest = rest.substr(9);
            else if (rest.empty() || rest[0] != '/')
                return {AddressKind::Unsupported, {}};
        }
        std::string path;
        if (!Unescape(rest, &path) || path.empty())
            return {AddressKind::Unsupported, {}};
        return LocalFile(path, localFolder);
    }
    // A scheme before any separator names something this control does not show.
    std::size_t colon = text.find(':');
    if (colon != std::string::npos && text.find('/') > colon)
        return {AddressKind::Unsupported, {}};
    if (text.find('\0') != std::string::npos)
        return {AddressKind::Unsupported, {}};
    return LocalFile(text, localFolder);
}

}  // namespace host::browser
