// Runs a script's steps in a program: each time the program is idle (its queue holds nothing
// at the current time) the runner gives it the next piece of input, moves its virtual clock,
// takes a snapshot or ends the run. The window manager's wait asks it first.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/display/Display.h"
#include "host/display/ScriptStep.h"
#include "host/display/ScriptWatchdog.h"

namespace host::display {

class ScriptRunner {
public:
    // The clock turns virtual, at a fixed start so that runs repeat exactly. `label` starts
    // every message ("bible: run.script"); a step the program is not idle after within
    // `stepLimit` ends the process with kScriptRunFailed.
    ScriptRunner(const std::vector<ScriptStep>& steps, std::string label, std::chrono::milliseconds stepLimit);

    // `msToNextTimer`: when the program's next timer is due, -1 when none runs. True when the
    // program was given something to do; false once the script is done, the real clock
    // running again from where the virtual one stood.
    bool OnIdle(int msToNextTimer);
    // The program is busy with long work that pumps its messages: the next step is given as at
    // rest, except a wait, which the work's own time passes (the clock is not moved for it).
    bool OnBusy();
    bool Done() const { return m_next == m_actions.size(); }
    // After a showboxes step, while steps are left to answer them: a message box is drawn and
    // waits for those steps, as in the window.
    bool AnswersBoxes() const { return m_answersBoxes && !Done(); }
    // A run nobody watches (headless) ends after the script's last step, as a quit would.
    void QuitAtEndWithoutViewer() { m_quitAtEnd = true; }
    // A check step found a fault: the run ends with kScriptRunFailed.
    bool FoundFaults() const { return m_foundFaults; }

private:
    enum class ActionKind { Input, Wait, Snapshot, Check, ShowBoxes, Quit };
    struct Action {
        ActionKind kind;
        const ScriptStep* step;  // the step it is part of
        InputEvent input{};
        std::uint32_t ms = 0;  // virtual time still to pass
    };
    void AddInput(const ScriptStep& step, InputKind kind, int x, int y, int key);
    void Expand(const ScriptStep& step);
    std::string Describe(const ScriptStep& step) const;
    void Give(const Action& action);
    void Check(const ScriptStep& step);
    int QuitCode() const;
    // Gives the next action; `busy`: from OnBusy.
    bool Next(int msToNextTimer, bool busy);

    std::vector<ScriptStep> m_steps;
    std::vector<Action> m_actions;
    std::size_t m_next = 0;
    std::string m_label;
    bool m_clockResumed = false;
    // While busy: the tick the time of a wait was last counted from.
    bool m_busyMarked = false;
    std::uint32_t m_busyMark = 0;
    bool m_quitAtEnd = false;
    bool m_answersBoxes = false;
    bool m_foundFaults = false;
    ScriptWatchdog m_watchdog;
};

// The script of this run, asked by the window manager whenever the program waits; none
// until one is installed.
void InstallScript(std::unique_ptr<ScriptRunner> runner);
// Called with the path of every snapshot once it is written, so that a program can report
// what the picture shows; none by default.
using SnapshotObserver = void (*)(const char* path);
void SetSnapshotObserver(SnapshotObserver observer);
// What a check step finds on the screen as it stands: what is shown, in words, each fault,
// naming the window and the control, and what its controls hold, so that a script can type,
// choose and tap where they stand and read back what a form kept: each "KIND: ID X Y TEXT".
struct ScreenCheckResult {
    std::string shown;
    std::vector<std::string> faults;
    std::vector<std::string> controls;
};
// The program's check of its screen, which the layers above the display give; none by default.
using ScreenCheck = ScreenCheckResult (*)();
void SetScreenCheck(ScreenCheck check);
// True once a check step of the installed script found a fault.
bool ScriptFoundFaults();
bool RunScriptWhenIdle(int msToNextTimer);
// The same, while the program is busy with long work (ScriptRunner::OnBusy).
bool RunScriptWhileBusy();
// Whether the script of this run answers message boxes now (ScriptRunner::AnswersBoxes).
bool ScriptAnswersBoxes();

}  // namespace host::display
