// The menu commands that run the preference forms. The Edit menu's forms work on the live
// record and, when they report a change, the application spreads it against a copy taken
// before the run; the Read menu's forms only store, for reading mode's next start.
#pragma once

#include "PAL/system/PalTypes.h"

class CPrefsHost;

void RunTextPreferences(CPrefsHost& app);
void RunViewPreferences(CPrefsHost& app);
void RunToolbarPreferences(CPrefsHost& app);
void RunReadingTextPreferences(CPrefsHost& app);
void RunReadingViewPreferences(CPrefsHost& app);
void RunReadingSpeed(CPrefsHost& app);
