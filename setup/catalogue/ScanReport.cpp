#include "setup/catalogue/ScanReport.h"

#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/Catalogue.h"

std::string TooShortReason(std::uint64_t size)
{
    return "is " + std::to_string(size) + " bytes long, too short to be a database";
}

void ScanReport::Refuse(const std::string& name, const std::string& file, const std::string& reason)
{
    std::string entry = name.empty() ? "\"" + file + "\"" : "\"" + name + "\" (" + file + ")";
    refused.push_back(RefusedEntry{std::move(entry), reason});
}

std::u16string ScanReportText(const ScanReport& report)
{
    std::string text;
    auto line = [&](const std::string& fact) { text += (text.empty() ? "" : "\n") + fact; };
    if (report.folderMissing)
        line("The installer's folder does not exist.");
    if (!report.setupXmlError.empty())
        line("setup.xml could not be read: " + report.setupXmlError + ".");
    for (const RefusedEntry& refused : report.refused)
        line("Refused " + refused.entry + ": it " + refused.reason + ".");
    return host::sys::FromUtf8(text);
}
