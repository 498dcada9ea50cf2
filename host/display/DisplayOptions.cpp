// Option parsing and the choice of back end at program start.
#include "host/display/DisplayOptions.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/display/ScriptParser.h"
#include "host/display/ScriptRunner.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/display/sdl/SdlBackend.h"
#include "host/display/sdl/SdlLibrary.h"
#include "host/gdi/Surface.h"

namespace host::display {
namespace {

constexpr int kMinScreenSide = 16;
constexpr int kMaxScreenSide = 4096;
constexpr int kMaxScale = 8;
// A script that cannot be run ends the program as a malformed command line does.
constexpr int kScriptUnreadable = 2;
// Generous beside any step of use, even under the sanitizers; a step that takes longer
// is a program that does not come to rest.
constexpr std::chrono::seconds kScriptStepLimit{60};

// Matches exact lower-case words and leaves `*out` alone on failure, so a malformed value does not
// disturb the choice made before it.
bool ParseChoice(std::string_view text, BackendChoice* out)
{
    if (text == "sdl")
        *out = BackendChoice::Sdl;
    else if (text == "headless")
        *out = BackendChoice::Headless;
    else if (text == "auto")
        *out = BackendChoice::Auto;
    else
        return false;
    return true;
}

// The whole text must be a number within [low, high].
bool ParseNumber(std::string_view text, int low, int high, int* out)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be compared too: "2x"
    // reads as 2 but stops before the x and is refused. Empty text fails with an error code.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    *out = value;
    return true;
}

bool ParseScreen(std::string_view text, int* width, int* height)
{
    // Splits at the first x: "240x320" gives 240 and 320, while "240x320x2" leaves "320x2" as the
    // height, which ParseNumber refuses.
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return false;
    // Both sides are read into locals first, so a bad height does not leave a new width behind.
    int w = 0;
    int h = 0;
    if (!ParseNumber(text.substr(0, cross), kMinScreenSide, kMaxScreenSide, &w) ||
        !ParseNumber(text.substr(cross + 1), kMinScreenSide, kMaxScreenSide, &h))
        return false;
    *width = w;
    *height = h;
    return true;
}

// The value of `--name=value`, or false when the argument is another one.
bool OptionValue(std::string_view argument, std::string_view name, std::string_view* value)
{
    // The length test comes first so that the index of the '=' is within the text. Neither
    // "--scale" alone nor "--scaled=2" matches "--scale".
    if (argument.size() < name.size() + 1 || argument.substr(0, name.size()) != name || argument[name.size()] != '=')
        return false;
    *value = argument.substr(name.size() + 1);
    return true;
}

// The window is titled after the program, as the desktop shows it.
const char* ProgramName(int argc, char** argv)
{
    if (argc < 1 || argv[0] == nullptr)
        return "bible";
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

bool DesktopDisplayPresent()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as no display.
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

void InstallScriptFile(const std::string& path, const char* programName)
{
    const std::string label = std::string(programName) + ": " + path;
    const ParsedScript script = ReadScriptFile(path.c_str());
    if (!script.errors.empty()) {
        // Every error is printed before the exit, so a script can be corrected in one go.
        for (const std::string& error : script.errors)
            std::fprintf(stderr, "%s %s\n", label.c_str(), error.c_str());
        std::exit(kScriptUnreadable);
    }
    auto runner = std::make_unique<ScriptRunner>(script.steps, label, kScriptStepLimit);
    runner->QuitAtEndWithoutViewer();
    InstallScript(std::move(runner));
}

}  // namespace

DisplayOptions ReadDisplayOptions(int& argc, char** argv, const char* environmentChoice)
{
    DisplayOptions options;
    // The environment is read first, so a command-line choice replaces it. A malformed environment
    // value still makes the options invalid, even when the command line then gives a good one.
    if (environmentChoice != nullptr && *environmentChoice != '\0' &&
        !ParseChoice(environmentChoice, &options.backend))
        options.valid = false;

    int kept = argc > 0 ? 1 : 0;  // the program name stays
    // Unknown arguments are moved down over the ones consumed. With {app, --scale=3, file}, "file"
    // moves from index 2 to 1, argc becomes 2 and argv[2] becomes null. `kept` never passes `i`,
    // so no unread argument is overwritten.
    for (int i = kept; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string_view value;
        bool ok = true;
        if (OptionValue(argument, "--display", &value))
            ok = ParseChoice(value, &options.backend);
        else if (OptionValue(argument, "--screen", &value))
            ok = ParseScreen(value, &options.screenWidth, &options.screenHeight);
        else if (OptionValue(argument, "--scale", &value))
            ok = ParseNumber(value, 1, kMaxScale, &options.scale);
        else if (OptionValue(argument, "--script", &value)) {
            options.scriptPath = std::string(value);
            ok = !value.empty();
        }
        else {
            argv[kept++] = argv[i];
            continue;
        }
        // Once false, `valid` stays false, but reading goes on so that the remaining display
        // options are still removed from argv.
        options.valid = options.valid && ok;
    }
    if (argc > 0)
        argv[kept] = nullptr;
    argc = kept;
    return options;
}

bool SetUp(int& argc, char** argv)
{
    const DisplayOptions options = ReadDisplayOptions(argc, argv, std::getenv("BIBLE_DISPLAY"));
    host::gdi::ResizeScreen(options.screenWidth, options.screenHeight);

    std::unique_ptr<Backend> backend;
    if (options.backend == BackendChoice::Sdl ||
        (options.backend == BackendChoice::Auto && DesktopDisplayPresent())) {
        std::string error;
        // Under Auto this failure only leads to the headless back end; SetUp returns false for it
        // only when sdl was asked for by name.
        if (Sdl(&error) == nullptr)
            std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(argc, argv), error.c_str());
        else
            backend = SdlBackend::Open(options.scale, ProgramName(argc, argv));
    }
    // Must be worked out before the fallback below fills `backend`, after which the failure could
    // no longer be seen.
    const bool sdlMissing = options.backend == BackendChoice::Sdl && backend == nullptr;
    if (backend == nullptr)
        backend = std::make_unique<HeadlessBackend>();
    Install(std::move(backend));
    // Comes after Install, so the chosen back end is in place before the script is; a script with
    // errors ends the process here.
    if (!options.scriptPath.empty())
        InstallScriptFile(options.scriptPath, ProgramName(argc, argv));
    return options.valid && !sdlMissing;
}

}  // namespace host::display
