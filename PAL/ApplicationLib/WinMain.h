// The program entry: one instance only (a second start hands its command line to the
// first and ends), then the application object's InitInstance, Run and ExitInstance.
#pragma once

#include "host/win/WinTypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

// The window-enumeration callback that finds the running instance: a window of a process
// running this program, titled with the product title. context = FindInstanceContext*.
BOOL FindPreviousInstance(HWND window, LPARAM context);

struct FindInstanceContext {
    const char16_t* modulePath;
    HWND found;
};

// The entry of the programs on this machine: takes the host's options (display, screen,
// device root) from argv, joins the rest into the command line, and calls WinMain.
int PalProgramMain(int argc, char** argv);
