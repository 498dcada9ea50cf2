// The menu commands that run the preference forms. The Edit menu's forms work on the live
// record and, when they report a change, the application spreads it against a copy taken
// before the run; the Read menu's forms only store, for reading mode's next start.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"

class CReaderApp;

void RunTextPreferences(CReaderApp& app);
void RunViewPreferences(CReaderApp& app);
void RunToolbarPreferences(CReaderApp& app);
void RunReadingTextPreferences(CReaderApp& app);
void RunReadingViewPreferences(CReaderApp& app);
void RunReadingSpeed(CReaderApp& app);
