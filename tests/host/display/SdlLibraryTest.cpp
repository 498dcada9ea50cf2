#include <gtest/gtest.h>

#include "host/display/sdl/SdlLibrary.h"

using host::display::LoadSdlFunctions;
using host::display::SdlFunctions;

// Every function the window back end calls is found in the system's SDL, without a window.
TEST(SdlLibrary, TheSystemLibraryHasEveryFunction)
{
    std::string error;
    const SdlFunctions* sdl = host::display::Sdl(&error);
    ASSERT_NE(sdl, nullptr) << error;
#define EXPECT_RESOLVED(name) EXPECT_NE(sdl->name, nullptr) << "SDL_" #name;
    HOST_DISPLAY_SDL_FUNCTIONS(EXPECT_RESOLVED)
#undef EXPECT_RESOLVED
    EXPECT_EQ(host::display::Sdl(), sdl);  // loaded once
    EXPECT_EQ(sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest"), SDL_TRUE);
}

TEST(SdlLibrary, AMissingLibraryOrFunctionIsNamed)
{
    const struct {
        const char* library;
        const char* reason;
    } cases[] = {
        {"libno-such-sdl.so.0", "libno-such-sdl.so.0: cannot open shared object file"},
        // A library that loads but is not SDL: the first function it lacks is named.
        {"libc.so.6", "libc.so.6 has no SDL_CaptureMouse"},
    };
    for (const auto& [library, reason] : cases) {
        SdlFunctions functions;
        std::string error;
        EXPECT_FALSE(LoadSdlFunctions(library, &functions, &error)) << library;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(functions.CaptureMouse, nullptr) << library;
    }
}
