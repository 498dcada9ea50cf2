#include "host/display/sdl/X11Watch.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include "host/display/sdl/SdlLibrary.h"

namespace host::display {
namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);

struct Watch {
    Window window = 0;
    void (*lost)() = nullptr;
    bool told = false;
    SetErrorHandler setError = nullptr;
    SetIOErrorHandler setIOError = nullptr;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
};
Watch g_watch;

void TellLost()
{
    if (g_watch.told)
        return;
    g_watch.told = true;
    if (g_watch.lost)
        g_watch.lost();
}

// A request about the watched window failing means another program destroyed it; once it is
// gone, the failures that follow are its echoes. Any other error is Xlib's as before.
int OnError(Display* display, XErrorEvent* error)
{
    const bool aboutWindow = error->resourceid == g_watch.window &&
                             (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (aboutWindow || g_watch.told) {
        TellLost();
        return 0;
    }
    return g_watch.previousError ? g_watch.previousError(display, error) : 0;
}

// The connection is gone: said once through `lost`, and Xlib returns instead of ending the process.
int OnConnectionLost(Display*) { return 0; }

void OnConnectionLostExit(Display*, void*) { TellLost(); }

}  // namespace

bool WatchX11Window(const SdlFunctions& sdl, SDL_Window* window, void (*lost)())
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL opened Xlib for the window; it stays loaded while SDL's video runs.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return false;
    auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setIOErrorExit = reinterpret_cast<SetIOErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    dlclose(xlib);
    if (!setError || !setIOError || !setIOErrorExit)
        return false;
    UnwatchX11Window();
    g_watch = Watch{info.info.x11.window, lost, false, setError, setIOError};
    g_watch.previousError = setError(OnError);
    g_watch.previousIOError = setIOError(OnConnectionLost);
    setIOErrorExit(info.info.x11.display, OnConnectionLostExit, nullptr);
    return true;
}

void UnwatchX11Window()
{
    if (g_watch.setError) {
        g_watch.setError(g_watch.previousError);
        g_watch.setIOError(g_watch.previousIOError);
    }
    g_watch = Watch{};
}

}  // namespace host::display
