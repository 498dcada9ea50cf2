// Running a form modally under scripted input: taps on its controls, and a watchdog that ends
// a loop nothing else ends, so that a fault fails the test instead of hanging it.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "host/display/headless/HeadlessBackend.h"

inline constexpr u16 kWatchdogResult = 0x7777;

inline CWnd*& WatchedModal()
{
    static CWnd* watched = nullptr;
    return watched;
}

inline void EndWatchedModal(HWND, UINT, UINT_PTR, DWORD)
{
    if (WatchedModal())
        WatchedModal()->EndModalLoop(kWatchdogResult);
}

// After a minute of fake time the loop ends with kWatchdogResult.
template <class Run>
auto RunWithWatchdog(CWnd& window, Run run)
{
    WatchedModal() = &window;
    UINT_PTR timer = SetTimer(HWND(), 0, 60000, EndWatchedModal);
    auto result = run();
    KillTimer(HWND(), timer);
    WatchedModal() = nullptr;
    return result;
}

inline u16 RunModalWithWatchdog(CPALForm& form)
{
    return RunWithWatchdog(form, [&] { return form.RunModal(); });
}

inline POINT ScreenCentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void TapControl(HWND dialog, int id)
{
    POINT p = ScreenCentreOf(GetDlgItem(dialog, id));
    host::display::ScriptTap(p.x, p.y);
}
