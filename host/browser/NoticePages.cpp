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

std::string RemotePageNotice(const std::string& address)
{
    std::string shown = EscapeHtml(address);
    return "<p>This description is a page on the web:</p><p><a href=\"" + shown + "\">" + shown +
           "</a></p><p>Tap the address to open it in your web browser.</p>";
}

namespace {

// A file is named by its name alone: a whole path would not fit a narrow pane.
std::string FileName(const std::string& path) { return EscapeHtml(std::filesystem::path(path).filename().string()); }

}  // namespace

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
    return "<p>This address cannot be shown here.</p><p>" + EscapeHtml(address) + "</p>";
}

}  // namespace host::browser
