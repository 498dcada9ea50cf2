#include "setup/catalogue/WorkPump.h"

#include <algorithm>

#include "host/classlib/CWinThread.h"
#include "host/sys/Process.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

int PercentOf(std::uint64_t done, std::uint64_t whole)
{
    if (whole == 0)
        return 100;
    return static_cast<int>(std::min<std::uint64_t>(100, done / whole * 100 + done % whole * 100 / whole));
}

namespace {

// One waiting message through the thread's pump; false on the quit message, which stays
// queued for the wizard's own loop.
bool PumpOne(const MSG& waiting)
{
    if (waiting.message == WM_QUIT)
        return false;
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage() != FALSE;
    MSG msg;
    if (!GetMessageW(&msg, HWND(), 0, 0))
        return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

}  // namespace

namespace {

bool PumpAllWaiting()
{
    MSG msg;
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (!PumpOne(msg))
            return false;
    }
    return true;
}

}  // namespace

bool PumpWaitingMessages()
{
    if (!PumpAllWaiting())
        return false;
    // A scripted run's next step may come while long work runs, as a person's tap would.
    return !host::win::GiveScriptStepWhileBusy() || PumpAllWaiting();
}

bool QuitIsWaiting()
{
    MSG msg;
    return PeekMessageW(&msg, HWND(), WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

void DrainPendingMessages()
{
    MSG msg;
    for (int round = 0; round < 100 && PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE); ++round) {
        if (!PumpOne(msg))
            return;
        Sleep(0);
    }
}

ProgressReports::ProgressReports(ProgressCallback callback, void* context)
    : m_callback(callback), m_context(context), m_reportTime(GetTickCount())
{
}

bool ProgressReports::Report(int percent)
{
    if (!m_callback)
        return true;
    DWORD now = GetTickCount();
    // Unsigned difference: the comparison holds across the tick count's wrap.
    if (static_cast<std::int32_t>(now - m_reportTime) <= 0)
        return true;
    if (!m_callback(std::clamp(percent, 0, 100), m_context))
        return false;
    m_reportTime = GetTickCount() + kProgressIntervalMs;
    return true;
}
