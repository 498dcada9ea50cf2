// The alerts of damaged user databases, one per report, each shown once.
#include "reader/app/UserDataDamageAlert.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "content/userdata/UserDataDamage.h"

namespace {

// The copy's folder and file name apart: a whole device path is one word too wide for a line.
void ShowCopied(const UserDataDamage& report)
{
    char folder[sizeof report.copyPath] = {};
    const char* name = std::strrchr(report.copyPath, '\\');
    name = name ? name + 1 : report.copyPath;
    std::memcpy(folder, report.copyPath, static_cast<std::size_t>(name > report.copyPath ? name - 1 - report.copyPath : 0));
    FrmCustomAlert(kAlertUserDataRepaired, report.what, folder, name);
}

}  // namespace

bool ShowUserDataDamage()
{
    bool shown = false;
    UserDataDamage report{};
    while (TakeUserDataDamage(&report)) {
        if (report.copyPath[0])
            ShowCopied(report);
        else
            FrmCustomAlert(kAlertUserDataNotCopied, report.what, nullptr, nullptr);
        shown = true;
    }
    return shown;
}
