// What every long piece of the installer's work shares: the progress callback, reports at
// most every 500 ms, and the message pumping that keeps the wizard alive while it runs.
#pragma once

#include <cstdint>

#include "host/win/WinTypes.h"

// Called with a percentage (0 to 100) and the caller's context; 0 stops the work.
using ProgressCallback = int (*)(int percent, void* context);

constexpr DWORD kProgressIntervalMs = 500;

// The share done of a whole, in 64-bit arithmetic, at most 100; a whole of 0 is all done.
int PercentOf(std::uint64_t done, std::uint64_t whole);

// Dispatches the messages waiting now; false when the quit message is next (it stays
// queued, so that the wizard's own loop ends too).
bool PumpWaitingMessages();

// The quit message is waiting: the program is closing.
bool QuitIsWaiting();

// Before work starts: lets up to 100 waiting messages through, yielding between them.
void DrainPendingMessages();

// Calls the callback when its report time has passed; false when it asked to stop.
class ProgressReports {
public:
    ProgressReports(ProgressCallback callback, void* context);
    bool Report(int percent);

private:
    ProgressCallback m_callback;
    void* m_context;
    DWORD m_reportTime;
};
