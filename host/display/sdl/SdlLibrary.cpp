/*
 * Binds SDL2 at run time by looking up each listed function with dlsym and keeping the addresses
 * in a table of pointers. LoadSdlFunctions fills a local table and copies it to the caller only
 * when every lookup has succeeded. Sdl runs that loader once and keeps its outcome, table or error
 * text, for the rest of the process.
 */
#include "host/display/sdl/SdlLibrary.h"

#include <dlfcn.h>

namespace host::display {
namespace {

struct LoadedSdl {
    bool loaded = false;
    SdlFunctions functions;
    std::string error;
};

}  // namespace

bool LoadSdlFunctions(const char* libraryName, SdlFunctions* out, std::string* error)
{
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        *error = dlerror();
        return false;
    }
    SdlFunctions functions;
    bool complete = true;
// For CaptureMouse this looks up "SDL_CaptureMouse". After the first missing name the remaining
// expansions do nothing, so the error names that one.
#define HOST_DISPLAY_SDL_RESOLVE(name)                                                                               \
    if (complete) {                                                                                                  \
        functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, "SDL_" #name));                   \
        if (functions.name == nullptr) {                                                                             \
            *error = std::string(libraryName) + " has no SDL_" #name;                                                \
            complete = false;                                                                                        \
        }                                                                                                            \
    }
    HOST_DISPLAY_SDL_FUNCTIONS(HOST_DISPLAY_SDL_RESOLVE)
#undef HOST_DISPLAY_SDL_RESOLVE
    if (!complete) {
        dlclose(library);
        return false;
    }
    *out = functions;
    return true;
}

const SdlFunctions* Sdl(std::string* error)
{
    // Initialised once, even when several threads arrive together. A failure is kept too, so a
    // later call does not try the load again.
    static const LoadedSdl sdl = [] {
        LoadedSdl result;
        result.loaded = LoadSdlFunctions(kSdlLibraryName, &result.functions, &result.error);
        return result;
    }();
    if (!sdl.loaded && error != nullptr)
        *error = sdl.error;
    return sdl.loaded ? &sdl.functions : nullptr;
}

}  // namespace host::display
