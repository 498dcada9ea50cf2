// How the gallery brings up one of the program's alerts: through the program's own alert call
// where it has one, with the arguments the program gives it, or from the template.
#pragma once

#include <functional>

#include "ProgramDialogs.h"

// Shows the alert, calls `visit` with it up and painted, and ends it; false when it could not
// be shown.
bool VisitAlert(const screens::ProgramDialog& alert, const std::function<void(HWND shown)>& visit);

// How VisitAlert draws, for the gallery's index.
const char* AlertSource();
