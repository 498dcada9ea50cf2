/*
 * Turns the host's arguments into one command line and runs the application object through its
 * start, message loop and exit. A mutex named after the module path and the device folder tells
 * whether another instance holds the same pair. If one does, the window search looks for it, sends
 * it the command line and ends this start with -1. When the search finds no window, the start goes
 * on as a first one would.
 */
#include "PAL/ApplicationLib/WinMain.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>

#include "PAL/ApplicationLib/AppBase.h"
#include "host/display/DisplayOptions.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/Process.h"
#include "host/sys/Sync.h"
#include "host/win/WinUser.h"

namespace {

constexpr int kMaxPath = 260;
constexpr int kInstanceSearchTries = 3;

bool EqualNoCase(const char16_t* a, const char16_t* b) { return CString(a).CompareNoCase(b) == 0; }

}  // namespace

// Returning TRUE lets EnumWindows go on to the next window; FALSE ends the enumeration once the
// match is stored in the context.
BOOL FindPreviousInstance(HWND window, LPARAM context)
{
    auto* ctx = reinterpret_cast<FindInstanceContext*>(context);
    char16_t path[kMaxPath + 1];
    if (!GetWindowModuleFileNameW(window, path, kMaxPath + 1) || !EqualNoCase(path, ctx->modulePath))
        return TRUE;
    char16_t title[64];
    GetWindowTextW(window, title, 64);
    if (!EqualNoCase(title, kProductTitle))
        return TRUE;
    ctx->found = window;
    return FALSE;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
{
    if (!AfxWinInit(instance, previous, commandLine, showCommand))
        return -1;
    CWinApp* app = AfxGetApp();
    if (!app->InitApplication())
        return -1;

    char16_t modulePath[kMaxPath + 1] = {};
    GetModuleFileNameW(HMODULE(), modulePath, kMaxPath);
    // One instance per device: each device folder stands for a handheld of its own.
    std::u16string mutexName(modulePath);
    mutexName += u'|';
    std::error_code error;
    // Resolves links and relative parts, so that two spellings of one folder give one mutex name;
    // on an error the root is used as given.
    std::filesystem::path device = std::filesystem::weakly_canonical(host::sys::DeviceRoot(), error);
    mutexName += host::sys::FromUtf8((error ? host::sys::DeviceRoot() : device).string());
    // Win32 reserves the backslash in mutex names for the namespace prefix.
    for (char16_t& c : mutexName)
        if (c == u'\\')
            c = u'/';
    // Held until the process ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    // CreateMutexW also returns a handle when the mutex exists, so only the last error, read
    // before any other call, tells the two cases apart.
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        FindInstanceContext context{modulePath, HWND()};
        // The other instance may hold the mutex before its window exists, hence up to three
        // searches, each miss followed by a one-second sleep.
        for (int attempt = 0; attempt < kInstanceSearchTries && !context.found; ++attempt) {
            EnumWindows(FindPreviousInstance, reinterpret_cast<LPARAM>(&context));
            if (context.found)
                break;
            HANDLE thread = GetCurrentThread();
            int priority = GetThreadPriority(thread);
            SetThreadPriority(thread, THREAD_PRIORITY_IDLE);
            Sleep(1000);
            SetThreadPriority(thread, priority);
        }
        if (context.found) {
            const char16_t* line = commandLine ? commandLine : u"";
            SetForegroundWindow(HWND(context.found.id() | 1u));
            COPYDATASTRUCT data;
            data.dwData = 0;
            // Size in bytes with the terminator: "abc" gives (3 + 1) * 2 = 8.
            data.cbData = static_cast<DWORD>((std::char_traits<char16_t>::length(line) + 1) * 2);
            data.lpData = const_cast<char16_t*>(line);
            // SendMessageW returns only after the receiver has handled the message, so the line
            // need not outlive this call.
            SendMessageW(context.found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
            std::fprintf(stderr, "Already running on the device folder %s: the start was handed over to it.\n",
                         host::sys::DeviceRoot().string().c_str());
            AfxWinTerm();
            return -1;
        }
    }

    int result;
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    } else {
        result = app->Run();
    }
    AfxWinTerm();
    return result;
}

int PalProgramMain(int argc, char** argv)
{
    host::display::SetUp(argc, argv);
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--root=", 7) == 0) {
            // Must happen before WinMain, which builds the mutex name from the device root.
            host::sys::SetDeviceRoot(argv[i] + 7);
            continue;
        }
        if (!line.empty())
            line += ' ';
        line += argv[i];
    }
    std::u16string commandLine = host::sys::FromUtf8(line);
    return WinMain(HINSTANCE(1u), HINSTANCE(), commandLine.data(), SW_SHOWNORMAL);
}
