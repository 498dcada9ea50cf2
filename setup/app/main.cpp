// The installer program: the options, the display, the device and the desktop registry,
// then the wizard.
#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/display/Display.h"
#include "host/display/DisplayOptions.h"
#include "host/display/ScriptRunner.h"
#include "host/display/ScriptWatchdog.h"
#include "host/rapi/DeviceLink.h"
#include "host/shell/ScreenCheck.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/RegistryStore.h"
#include "setup/app/FitwellApp.h"
#include "setup/app/RunReport.h"

namespace {

bool TakeOption(const char* argument, const char* name, std::string* value)
{
    std::size_t length = std::strlen(name);
    if (std::strncmp(argument, name, length) != 0 || argument[length] != '=')
        return false;
    *value = argument + length + 1;
    return true;
}

// The heap grows in wide steps and keeps a wide margin above what it holds, and large blocks
// come from it too: a run frees and makes buffers and strings for every module, and memory
// given back to the system faults the same pages in again when it is taken anew. Small blocks
// freed beyond the thread's cache join their neighbours at once, rather than waiting in
// lists that a large request must then sweep whole.
void KeepHeapMargin()
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_MXFAST, 0);
#endif
}

int Usage()
{
    std::fputs("usage: setup [--root=DEVICE] [--source=FOLDER] [--yes] [--display=sdl|headless] [--script=FILE]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepHeapMargin();
    // A desktop wizard: a desktop-sized screen unless the options say otherwise.
    std::vector<char*> arguments{argv[0]};
    std::string screen = "--screen=800x600", scale = "--scale=1";
    arguments.push_back(screen.data());
    arguments.push_back(scale.data());
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    bool scripted = false;
    for (int i = 1; i < argc; ++i)
        scripted = scripted || std::strncmp(argv[i], "--script=", 9) == 0;
    if (!host::display::SetUp(count, arguments.data()))
        return Usage();

    SetupOptions options;
    std::string root, source;
    for (int i = 1; i < count; ++i) {
        const char* argument = arguments[static_cast<std::size_t>(i)];
        if (TakeOption(argument, "--root", &root) || TakeOption(argument, "--source", &source))
            continue;
        if (std::strcmp(argument, "--yes") == 0) {
            options.acceptDefaults = true;
            continue;
        }
        return Usage();
    }
    options.unseen = options.acceptDefaults && !scripted && !host::display::Current().HasViewer();
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(source.empty() ? "." : source, error).lexically_normal();
    options.installerFolder = folder.string();
    while (options.installerFolder.size() > 1 && options.installerFolder.back() == '/')
        options.installerFolder.pop_back();
    if (!root.empty()) {
        // A file named as the device cannot hold one: said now, not as a copy that fails.
        struct stat info {};
        if (::stat(root.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            std::fprintf(stderr, "setup: the device folder \"%s\" is not a folder.\n", root.c_str());
            return 1;
        }
        host::sys::SetDeviceRoot(root);
    }
    if (const char* link = std::getenv("BIBLE_DEVICE_LINK"); link && *link) {
        host::rapi::DeviceLink answer;
        if (!host::rapi::ParseDeviceLink(link, &answer)) {
            std::fprintf(stderr, "setup: BIBLE_DEVICE_LINK=%s is not present, absent, refused, unusable or slow:MS.\n",
                         link);
            return 2;
        }
        host::rapi::SetDeviceLink(answer);
    }
    // The process's own registry calls are the desktop's; the handheld's go through the remote API.
    host::sys::SetProcessRegistryFile(host::sys::DefaultDesktopRegistryFile());

    host::display::SetSnapshotObserver(ReportSetupSnapshot);
    host::display::SetScreenCheck(&host::shell::CheckScreen);
    AfxWinInit(HINSTANCE(), HINSTANCE(), nullptr, SW_SHOWNORMAL);
    CFitwellApp app(options);
    app.InitInstance();
    AfxWinTerm();
    // A check step that found a fault fails the run, whatever it installed.
    return host::display::ScriptFoundFaults() ? host::display::kScriptRunFailed : app.ExitStatus();
}
