// Checks shared by the tests that show a whole form: the headless screen survives a PNG written
// and read back, and the form painted again through the SDL back end shows the same pixels.
#pragma once

#include "host/gdi/Surface.h"
#include "host/win/WinTypes.h"

// `drawn` is the headless screen with the form open; `name` names the PNG and the window.
// Skips the window half when Xvfb is not installed; the headless back end is back in place
// when the window half has run.
void ExpectScreenRoundTrips(const host::gdi::Surface& drawn, HWND form, const char* name);
