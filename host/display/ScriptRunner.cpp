// Steps become single actions (a pen down, a move, a key up, a stretch of virtual time),
// each given when the program is idle again, so the program sees input as a person's
// hand gives it: one event, then time to answer it.
#include "host/display/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/display/Snapshot.h"
#include "host/sys/Clock.h"

namespace host::display {
namespace {

constexpr std::uint32_t kScriptStartTicks = 10000;
// As long as the longest tap-and-hold delay, so a hold is recognised as one.
constexpr std::uint32_t kHoldMs = 1000;
// A drag moves the pen this many pixels at a time at most.
constexpr int kDragStride = 8;

std::unique_ptr<ScriptRunner>& Slot()
{
    static std::unique_ptr<ScriptRunner> runner;
    return runner;
}

SnapshotObserver& TheSnapshotObserver()
{
    static SnapshotObserver observer = nullptr;
    return observer;
}

ScreenCheck& TheScreenCheck()
{
    static ScreenCheck check = nullptr;
    return check;
}

}  // namespace

ScriptRunner::ScriptRunner(const std::vector<ScriptStep>& steps, std::string label, std::chrono::milliseconds stepLimit)
    : m_steps(steps), m_label(std::move(label)), m_watchdog(stepLimit)
{
    for (const ScriptStep& step : m_steps)
        Expand(step);
    host::sys::UseFakeClock(kScriptStartTicks);
    m_watchdog.Arm(m_label + ": the program did not become idle after its start");
}

void ScriptRunner::AddInput(const ScriptStep& step, InputKind kind, int x, int y, int key)
{
    m_actions.push_back(Action{ActionKind::Input, &step, InputEvent{kind, x, y, key}});
}

void ScriptRunner::Expand(const ScriptStep& step)
{
    switch (step.kind) {
    case ScriptStepKind::Tap:
        AddInput(step, InputKind::PenDown, step.x1, step.y1, 0);
        AddInput(step, InputKind::PenUp, step.x1, step.y1, 0);
        break;
    case ScriptStepKind::Hold:
        AddInput(step, InputKind::PenDown, step.x1, step.y1, 0);
        m_actions.push_back(Action{ActionKind::Wait, &step, {}, kHoldMs});
        AddInput(step, InputKind::PenUp, step.x1, step.y1, 0);
        break;
    case ScriptStepKind::Drag: {
        AddInput(step, InputKind::PenDown, step.x1, step.y1, 0);
        const int dx = step.x2 - step.x1;
        const int dy = step.y2 - step.y1;
        const int moves = std::max(1, (std::max(std::abs(dx), std::abs(dy)) + kDragStride - 1) / kDragStride);
        for (int i = 1; i <= moves; ++i)
            AddInput(step, InputKind::PenMove, step.x1 + dx * i / moves, step.y1 + dy * i / moves, 0);
        AddInput(step, InputKind::PenUp, step.x2, step.y2, 0);
        break;
    }
    case ScriptStepKind::Key:
        AddInput(step, InputKind::KeyDown, 0, 0, step.key);
        AddInput(step, InputKind::KeyUp, 0, 0, step.key);
        break;
    case ScriptStepKind::KeyDown:
        AddInput(step, InputKind::KeyDown, 0, 0, step.key);
        break;
    case ScriptStepKind::KeyUp:
        AddInput(step, InputKind::KeyUp, 0, 0, step.key);
        break;
    case ScriptStepKind::Text:
        for (char16_t unit : step.text)
            AddInput(step, InputKind::Char, 0, 0, unit);
        break;
    case ScriptStepKind::Wheel:
        AddInput(step, InputKind::Wheel, step.x1, step.y1, step.notches * kWheelNotch);
        break;
    case ScriptStepKind::Wait:
        m_actions.push_back(Action{ActionKind::Wait, &step, {}, step.ms});
        break;
    case ScriptStepKind::Snapshot:
        m_actions.push_back(Action{ActionKind::Snapshot, &step});
        break;
    case ScriptStepKind::Check:
        m_actions.push_back(Action{ActionKind::Check, &step});
        break;
    case ScriptStepKind::ShowBoxes:
        m_actions.push_back(Action{ActionKind::ShowBoxes, &step});
        break;
    case ScriptStepKind::Quit:
        m_actions.push_back(Action{ActionKind::Quit, &step});
        break;
    }
}

std::string ScriptRunner::Describe(const ScriptStep& step) const
{
    return m_label + " line " + std::to_string(step.line) + " (" + step.source + ")";
}

void ScriptRunner::Give(const Action& action)
{
    m_watchdog.Arm(Describe(*action.step) + ": the program did not become idle after this step");
}

// "check: SHOWN" on standard output, then each control as "check KIND: ..." and each fault as
// "check fault: FAULT" there and, with the step named, on standard error; the run goes on, so
// one run reports every screen's faults.
void ScriptRunner::Check(const ScriptStep& step)
{
    const ScreenCheckResult result =
        TheScreenCheck() ? TheScreenCheck()() : ScreenCheckResult{"nothing", {"this program has no check of its screen"}, {}};
    std::printf("check: %s\n", result.shown.c_str());
    for (const std::string& control : result.controls)
        std::printf("check %s\n", control.c_str());
    for (const std::string& fault : result.faults) {
        std::printf("check fault: %s\n", fault.c_str());
        std::fprintf(stderr, "%s: %s\n", Describe(step).c_str(), fault.c_str());
    }
    std::fflush(stdout);
    m_foundFaults = m_foundFaults || !result.faults.empty();
}

int ScriptRunner::QuitCode() const { return m_foundFaults ? kScriptRunFailed : 0; }

bool ScriptRunner::OnBusy()
{
    if (!m_busyMarked) {
        m_busyMarked = true;
        m_busyMark = host::sys::TickCount();
    }
    return Next(-1, true);
}

bool ScriptRunner::OnIdle(int msToNextTimer)
{
    m_busyMarked = false;
    return Next(msToNextTimer, false);
}

bool ScriptRunner::Next(int msToNextTimer, bool busy)
{
    m_watchdog.Disarm();
    while (m_next < m_actions.size()) {
        Action& action = m_actions[m_next];
        switch (action.kind) {
        case ActionKind::Input:
            PushInput(action.input);
            ++m_next;
            Give(action);
            return true;
        case ActionKind::Wait: {
            if (action.ms == 0) {
                ++m_next;
                continue;
            }
            if (busy) {
                // The work's own time passes the wait.
                const std::uint32_t now = host::sys::TickCount();
                action.ms -= std::min(now - m_busyMark, action.ms);
                m_busyMark = now;
                if (action.ms == 0) {
                    ++m_next;
                    continue;
                }
                return false;
            }
            // Up to the next timer, which then runs before the rest of the wait; a timer that
            // is due and still waits (its window out of the loop's reach) lets time move on.
            std::uint32_t stretch = action.ms;
            if (msToNextTimer >= 0 && std::uint32_t(msToNextTimer) < stretch)
                stretch = std::max<std::uint32_t>(std::uint32_t(msToNextTimer), 1);
            host::sys::AdvanceFakeClock(stretch);
            action.ms -= stretch;
            if (action.ms == 0)
                ++m_next;
            Give(action);
            return true;
        }
        case ActionKind::Snapshot:
            ++m_next;
            if (!WriteScreenPng(action.step->path.c_str())) {
                std::fprintf(stderr, "%s: the snapshot cannot be written\n", Describe(*action.step).c_str());
                m_next = m_actions.size();
                PushInput(InputEvent{InputKind::Quit, 0, 0, kScriptRunFailed});
                return true;
            }
            if (TheSnapshotObserver())
                TheSnapshotObserver()(action.step->path.c_str());
            continue;
        case ActionKind::Check:
            ++m_next;
            Check(*action.step);
            continue;
        case ActionKind::ShowBoxes:
            ++m_next;
            m_answersBoxes = true;
            continue;
        case ActionKind::Quit:
            PushInput(InputEvent{InputKind::Quit, 0, 0, QuitCode()});
            ++m_next;
            Give(action);
            return true;
        }
    }
    // The script's end is kept for the program's rest: the work runs to its own end.
    if (busy)
        return false;
    if (!m_clockResumed) {
        host::sys::ResumeRealClock();
        m_clockResumed = true;
        if (m_quitAtEnd && !Current().HasViewer()) {
            PushInput(InputEvent{InputKind::Quit, 0, 0, QuitCode()});
            return true;
        }
    }
    return false;
}

void InstallScript(std::unique_ptr<ScriptRunner> runner) { Slot() = std::move(runner); }

void SetSnapshotObserver(SnapshotObserver observer) { TheSnapshotObserver() = observer; }

void SetScreenCheck(ScreenCheck check) { TheScreenCheck() = check; }

bool ScriptFoundFaults() { return Slot() && Slot()->FoundFaults(); }

bool RunScriptWhenIdle(int msToNextTimer) { return Slot() && Slot()->OnIdle(msToNextTimer); }

bool RunScriptWhileBusy() { return Slot() && Slot()->OnBusy(); }

bool ScriptAnswersBoxes() { return Slot() && Slot()->AnswersBoxes(); }

}  // namespace host::display
