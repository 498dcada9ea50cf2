#include "setup/catalogue/ScanReport.h"

#include <cstdio>

#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/Catalogue.h"

std::string TooShortReason(std::uint64_t size)
{
    return "is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " long, too short to be a database";
}

namespace {

// A file name as one line of text: a line break or other control character in it is written
// as an escape, so that the report keeps one entry a line.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace

void ScanReport::Refuse(const std::string& name, const std::string& file, const std::string& reason)
{
    std::string entry = name.empty() ? "\"" + OneLine(file) + "\"" : "\"" + OneLine(name) + "\" (" + OneLine(file) + ")";
    refused.push_back(RefusedEntry{std::move(entry), reason});
}

std::u16string ScanReportText(const ScanReport& report)
{
    std::string text;
    auto line = [&](const std::string& fact) { text += (text.empty() ? "" : "\n") + fact; };
    if (!report.folderFault.empty())
        line("The installer's folder \"" + report.folder + "\" " + report.folderFault + ".");
    if (!report.setupXmlError.empty())
        line("setup.xml could not be read: " + report.setupXmlError + ".");
    for (const RefusedEntry& refused : report.refused)
        line("Refused " + refused.entry + ": it " + refused.reason + ".");
    return host::sys::FromUtf8(text);
}
