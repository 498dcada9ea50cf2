// A modal run driven by a test's steps: each step runs from its own tick of a timer of the
// owner window once the loop waits, scripted input first; after the last step a watchdog
// ends a loop still running, so that a fault fails the test instead of hanging it.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "host/classlib/CWnd.h"
#include "host/display/Display.h"
#include "tests/PAL/forms/ModalRun.h"

namespace modal_steps {

struct Run {
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    CWnd* modal = nullptr;
    u32 idleTicks = 0;
};

inline Run& Current()
{
    static Run run;
    return run;
}

inline void RunNextStep(HWND, UINT, UINT_PTR, DWORD)
{
    constexpr u32 kWatchdogTicks = 1200;
    Run& run = Current();
    // Scripted input goes first: an alert's answer, a tap of the step before.
    if (host::display::HasInput())
        return;
    if (run.next < run.steps.size())
        run.steps[run.next++]();
    else if (++run.idleTicks > kWatchdogTicks && run.modal)
        run.modal->EndModalLoop(kWatchdogResult);
}

}  // namespace modal_steps

// The steps around `run`, which runs the form's loop.
inline void RunSteps(HWND owner, CWnd& form, std::vector<std::function<void()>> steps,
                     const std::function<void()>& run)
{
    constexpr UINT kStepMs = 50;
    modal_steps::Current() = {std::move(steps), 0, &form, 0};
    const UINT_PTR timer = SetTimer(owner, 1, kStepMs, modal_steps::RunNextStep);
    run();
    KillTimer(owner, timer);
    modal_steps::Current() = {};
}

// The form run modally through the steps; its result.
inline u16 RunModalSteps(HWND owner, CPALForm& form, std::vector<std::function<void()>> steps)
{
    u16 result = 0;
    RunSteps(owner, form, std::move(steps), [&] { result = form.RunModal(); });
    return result;
}
