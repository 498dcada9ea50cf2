// The alerts of damaged user databases, one per report, each shown once.
#include "reader/app/UserDataDamageAlert.h"

#include "PAL/system/Alerts.h"
#include "content/userdata/UserDataDamage.h"

bool ShowUserDataDamage()
{
    bool shown = false;
    UserDataDamage report{};
    while (TakeUserDataDamage(&report)) {
        if (report.copyPath[0])
            FrmCustomAlert(kAlertUserDataRepaired, report.what, report.copyPath, nullptr);
        else
            FrmCustomAlert(kAlertUserDataNotCopied, report.what, nullptr, nullptr);
        shown = true;
    }
    return shown;
}
