/*
 * Turns the report of a run into the finish page's text, adding a paragraph for each list that has
 * entries.
 */
#include "setup/pages/InstallReport.h"

#include "host/sys/DeviceFolder.h"

namespace {

// Two names A and B give "A, B."; an empty list would give a lone full stop, so callers test for
// that first.
std::u16string Listed(const std::vector<std::string>& names)
{
    std::u16string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += u", ";
        host::sys::AppendFromUtf8(text, name);
    }
    text += u'.';
    return text;
}

}  // namespace

std::u16string InstallSummary(const InstallReport& report)
{
    if (!report.InstalledAnything() && report.notHandedOver.empty())
        return u"Nothing was installed: no application or database was ticked.";
    std::u16string text;
    // The line break goes before each paragraph but the first, so the text never ends in one.
    auto line = [&](const std::u16string& paragraph) {
        if (!text.empty())
            text += u"\r\n";
        text += paragraph;
    };
    if (!report.copied.empty())
        line(u"Installed on the device in \"" + report.storage + u"\": " + Listed(report.copied));
    for (const std::string& sentence : report.notCopied)
        line(host::sys::FromUtf8(sentence));
    if (!report.handedOver.empty())
        line(u"Handed to the application manager, which installs them on the device: " + Listed(report.handedOver));
    if (!report.notHandedOver.empty())
        line(u"Not handed to the application manager (it is not set up on this computer, or the file is "
             u"missing): " + Listed(report.notHandedOver));
    // Reached with nothing installed only when some application was not handed over, so this
    // closes the account after the reason.
    if (!report.InstalledAnything())
        line(u"Nothing was installed.");
    return text;
}
