// The process and thread calls over the host process: ids, the module path, priorities,
// sleeping on the real or fake clock, the performance counter and the debugger output.
#include "host/sys/Process.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/WinConstants.h"

namespace {

// Maps process, thread, timing and debugger calls onto Linux and the C++ library. The last error
// and the priority are kept per thread, so one thread's failure never shows in another's
// GetLastError. The module path override and the debugger log are shared by the whole process, the
// log under its own mutex. Sleep either waits or moves the fake clock, depending on the clock's
// mode at the call.
thread_local DWORD t_lastError = 0;
thread_local int t_priority = THREAD_PRIORITY_NORMAL;
constexpr std::uint32_t kCurrentThreadPseudoHandle = 0xFFFFFFFEu;

std::u16string& ModulePathOverride()
{
    static std::u16string path;
    return path;
}

// Any thread may write debugger output; the kept lines are bounded so a long run
// cannot grow them without end.
struct DebugOutputLog {
    std::mutex lock;
    std::vector<std::u16string> lines;
};
constexpr std::size_t kKeptDebugLines = 1000;

DebugOutputLog& DebugOutput()
{
    static DebugOutputLog log;
    return log;
}

// The valid values are not one range: -2 to 2 pass, and so do -15 and 15 on their own, while 3 or
// -3 is refused.
bool IsThreadPriority(int priority)
{
    return priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
           (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
}

// Falls back to "/program" when the link cannot be read, so the caller gets "\program" rather than
// an empty path.
std::u16string ExecutablePath()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::u16string path = host::sys::FromUtf8(error ? std::string("/program") : exe.string());
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

}  // namespace

void SetLastError(DWORD error) { t_lastError = error; }

DWORD GetLastError() { return t_lastError; }

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    std::u16string path = ModulePathOverride().empty() ? ExecutablePath() : ModulePathOverride();
    // One place is kept for the NUL, so a long path is cut: "\program" with size 5 gives "\pro"
    // and returns 4.
    DWORD n = static_cast<DWORD>(std::min<std::size_t>(path.size(), size - 1));
    std::copy(path.begin(), path.begin() + n, buffer);
    buffer[n] = 0;
    return n;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

HANDLE GetCurrentThread() { return HANDLE(kCurrentThreadPseudoHandle); }

// The handle is ignored; the answer is the calling thread's own remembered value.
int GetThreadPriority(HANDLE) { return t_priority; }

BOOL SetThreadPriority(HANDLE, int priority)
{
    // A refused value leaves the remembered priority as it was.
    if (!IsThreadPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Remembered only: the program's one thread needs no real scheduling change.
    t_priority = priority;
    return TRUE;
}

void Sleep(DWORD ms)
{
    if (host::sys::IsFakeClock()) {
        host::sys::AdvanceFakeClock(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DWORD GetTickCount() { return host::sys::TickCount(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* value)
{
    if (!value)
        return FALSE;
    using namespace std::chrono;
    value->QuadPart = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    // Must match the unit of QueryPerformanceCounter, which counts nanoseconds: a difference of
    // 2,500,000 divided by this is 0.0025 seconds.
    frequency->QuadPart = 1000000000;
    return TRUE;
}

void OutputDebugStringW(LPCWSTR text)
{
    // Null text becomes an empty line, which is still kept in the log.
    std::u16string line = text ? text : u"";
    if (std::getenv("BIBLE_DEBUG_OUTPUT"))
        std::fprintf(stderr, "%s", host::sys::ToUtf8(line).c_str());
    DebugOutputLog& log = DebugOutput();
    std::lock_guard<std::mutex> guard(log.lock);
    if (log.lines.size() == kKeptDebugLines)
        log.lines.erase(log.lines.begin());
    log.lines.push_back(std::move(line));
}

// With no debugger or handler to take the signal, its default action ends the process.
void DebugBreak() { raise(SIGTRAP); }

namespace host::sys {

void SetModuleFileNameForTests(const std::u16string& path) { ModulePathOverride() = path; }

std::vector<std::u16string> DebugOutputForTests()
{
    DebugOutputLog& log = DebugOutput();
    // The lines are copied while the lock is held, so the caller's list is unaffected by later
    // output.
    std::lock_guard<std::mutex> guard(log.lock);
    return log.lines;
}

void ClearDebugOutputForTests()
{
    DebugOutputLog& log = DebugOutput();
    std::lock_guard<std::mutex> guard(log.lock);
    log.lines.clear();
}

}  // namespace host::sys
