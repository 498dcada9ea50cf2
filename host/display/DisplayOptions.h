// The programs' choice of display: the back end, the screen size, the window's scale
// and the script of a scripted run, from the command line and the environment.
#pragma once

#include <string>

namespace host::display {

enum class BackendChoice { Auto, Sdl, Headless };

struct DisplayOptions {
    BackendChoice backend = BackendChoice::Auto;
    int screenWidth = 240;
    int screenHeight = 320;
    int scale = 2;
    std::string scriptPath;  // --script=FILE; empty when the run is not scripted
    bool valid = true;  // false when an option or the environment's choice was malformed
};

// Reads and removes --display=sdl|headless|auto, --screen=WxH, --scale=N and
// --script=FILE from the command line (argv[argc] stays null); `environmentChoice` (BIBLE_DISPLAY, may be
// null) gives the back end when the command line does not. A malformed value leaves
// that setting at its default.
DisplayOptions ReadDisplayOptions(int& argc, char** argv, const char* environmentChoice);

// Reads the options, sizes the screen and installs the back end: sdl when asked for,
// or for auto when a desktop display is there and a window opens; headless otherwise.
// False when an option was malformed or the sdl window was asked for and could not
// be opened (the headless back end is then in use); SDL is loaded only here, when a
// window is to be opened, and a library that cannot be loaded is said on standard error. A script is read here, whole:
// one that cannot be read, or any line of it, is reported on standard error and the
// process ends with status 2 before anything runs; a readable one is installed.
bool SetUp(int& argc, char** argv);

}  // namespace host::display
