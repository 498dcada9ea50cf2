#include "host/browser/NoticePages.h"

#include <filesystem>

namespace host::browser {

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

namespace {

// The address as text that may wrap after each of its separators, so that a long one stays
// inside a narrow pane: its pieces are laid out one by one, and a line may end between them.
std::string WrappingAddress(const std::string& address)
{
    std::string out;
    for (char c : address) {
        out += EscapeHtml(std::string(1, c));
        if (c == '/' || c == '.' || c == '-' || c == '_' || c == '?' || c == '&' || c == '=')
            out += "<wbr>";
    }
    return out;
}

// A file is named by its name alone: a whole path would not fit a narrow pane.
std::string FileName(const std::string& path) { return EscapeHtml(std::filesystem::path(path).filename().string()); }

}  // namespace

std::string RemotePageNotice(const std::string& address)
{
    return "<p>This description is a page on the web:</p><p><a href=\"" + EscapeHtml(address) + "\">" +
           WrappingAddress(address) + "</a></p><p>Tap the address to open it in your web browser.</p>";
}

std::string RefusedFileNotice(const std::string& path)
{
    return "<p>This page is not shown: it lies outside the installer's folder.</p><p>" + FileName(path) + "</p>";
}

std::string MissingFileNotice(const std::string& path)
{
    return "<p>This page cannot be found.</p><p>" + FileName(path) + "</p>";
}

std::string UnreadableFileNotice(const std::string& path, const std::string& why)
{
    return "<p>This page is not shown: " + EscapeHtml(why) + ".</p><p>" + FileName(path) + "</p>";
}

std::string UnsupportedAddressNotice(const std::string& address)
{
    return "<p>This address cannot be shown here.</p><p>" + WrappingAddress(address) + "</p>";
}

}  // namespace host::browser
