// This process and its thread: the program's path, ids, priorities, sleeping, ticks and
// the performance counter, the last error, the debugger output and the breakpoint trap.
#pragma once

#include <string>
#include <vector>

#include "host/win/WinTypes.h"

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// The calling thread's last error.
void SetLastError(DWORD error);
DWORD GetLastError();

// The program's path in the device's form: the executable's path with '\' separators.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
// A pseudo handle that stands for the calling thread.
HANDLE GetCurrentThread();
int GetThreadPriority(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
// With the fake clock on, sleeping moves the clock instead of waiting.
void Sleep(DWORD ms);
DWORD GetTickCount();
BOOL QueryPerformanceCounter(LARGE_INTEGER* value);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// To standard error when BIBLE_DEBUG_OUTPUT is set; always kept for tests.
void OutputDebugStringW(LPCWSTR text);
// Raises the breakpoint trap.
void DebugBreak();

namespace host::sys {

// Overrides the path GetModuleFileNameW gives; empty gives the executable's path again.
void SetModuleFileNameForTests(const std::u16string& path);
// The latest lines of debugger output (the last thousand), oldest first.
std::vector<std::u16string> DebugOutputForTests();
void ClearDebugOutputForTests();

}  // namespace host::sys
