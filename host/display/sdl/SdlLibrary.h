// SDL2 opened at run time, at the first window: a program that never opens one (headless,
// scripted, --yes, --help) does not load SDL and the dozens of libraries SDL needs.
// The SDL headers give the types only; every call goes through the table.
#pragma once

#include <SDL.h>

#include <string>

// Declared by SDL's window-system header, which brings Xlib's names along: only the window
// system back end (X11Watch.cpp) includes that one.
extern "C" SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, struct SDL_SysWMinfo* info);

namespace host::display {

// Every SDL function the window back end calls.
#define HOST_DISPLAY_SDL_FUNCTIONS(X)                                                                                \
    X(CaptureMouse)                                                                                                  \
    X(CreateRGBSurfaceWithFormatFrom)                                                                                \
    X(CreateRenderer)                                                                                                \
    X(CreateTexture)                                                                                                 \
    X(CreateWindow)                                                                                                  \
    X(DestroyRenderer)                                                                                               \
    X(DestroyTexture)                                                                                                \
    X(DestroyWindow)                                                                                                 \
    X(FreeSurface)                                                                                                   \
    X(GetWindowID)                                                                                                   \
    X(GetWindowWMInfo)                                                                                               \
    X(InitSubSystem)                                                                                                 \
    X(PollEvent)                                                                                                     \
    X(QuitSubSystem)                                                                                                 \
    X(RenderClear)                                                                                                   \
    X(RenderCopy)                                                                                                    \
    X(RenderPresent)                                                                                                 \
    X(RenderReadPixels)                                                                                              \
    X(SetHint)                                                                                                       \
    X(SetWindowIcon)                                                                                                 \
    X(SetWindowSize)                                                                                                 \
    X(SetWindowTitle)                                                                                                \
    X(StopTextInput)                                                                                                 \
    X(UpdateTexture)

struct SdlFunctions {
#define HOST_DISPLAY_SDL_FIELD(name) decltype(&SDL_##name) name = nullptr;
    HOST_DISPLAY_SDL_FUNCTIONS(HOST_DISPLAY_SDL_FIELD)
#undef HOST_DISPLAY_SDL_FIELD
};

inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Opens `libraryName` and fills every entry of *out from it; false, with the loader's
// reason in *error, when the library cannot be opened or lacks one of the functions.
// A library that was opened stays loaded for the rest of the process.
bool LoadSdlFunctions(const char* libraryName, SdlFunctions* out, std::string* error);

// The system's SDL, loaded at the first call and kept; null when it cannot be loaded,
// with the reason in *error (when not null) at this and every later call.
const SdlFunctions* Sdl(std::string* error = nullptr);

}  // namespace host::display
