// A program without an alert call of its own: its alerts as their templates stand.
#include "ProgramAlerts.h"

bool VisitAlert(const screens::ProgramDialog& alert, const std::function<void(HWND shown)>& visit)
{
    return screens::VisitShown(alert, visit);
}

const char* AlertSource() { return "template"; }
