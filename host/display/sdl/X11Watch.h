// The X connection under an SDL window, watched: the window destroyed by another program, or
// the program's connection to the server cut (killed off the display), is told once as the
// window's loss, where Xlib would print an error and end the process on the spot.
#pragma once

struct SDL_Window;

namespace host::display {

struct SdlFunctions;

// Watches the display of `window` until UnwatchX11Window; false, nothing watched, when the
// window is not on X or Xlib lacks the calls. `lost` is called once, from inside Xlib, when
// the window or its connection goes; Xlib then carries on, and the window is not to be used.
bool WatchX11Window(const SdlFunctions& sdl, SDL_Window* window, void (*lost)());
// Xlib's handlers back as they were.
void UnwatchX11Window();

}  // namespace host::display
