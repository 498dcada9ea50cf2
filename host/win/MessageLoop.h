// Hooks and helpers around the thread's message queue: the filter that modal loops of
// the window manager offer each message to, and the pumps that tests use.
#pragma once

#include "host/win/WinUser.h"

namespace host::win {

// A filter that sees each message of the window manager's own modal loops (dialog
// boxes, message boxes, popup menus) before it is dispatched; true = used up. The class
// library installs one that routes messages through the application's filter.
using MessageFilter = bool (*)(MSG* msg);
void SetMessageFilter(MessageFilter filter);
bool FilterMessage(MSG* msg);

// True when a message is waiting now: posted, quit, input or paint (a timer that is due
// counts too).
bool HasPendingMessage();

// For a program busy with long work that pumps its messages between its steps: in a scripted
// run, once the work has kept the program busy for a second of virtual time, the script's next
// step is given here, as when the program rests, so that the script can act (cancel) while the
// work runs. True when a step was given; its input then waits in the queue.
bool GiveScriptStepWhileBusy();

// Runs the modal loop of the window manager until `done` returns true or the quit
// message arrives (re-posted for the outer loop). Returns false on quit.
bool RunModalLoop(bool (*done)(void* context), void* context, HWND dialog = HWND());

// Tests: dispatches until nothing is waiting; returns the count, or -1 when `bound`
// messages were not enough (an endless loop fails the test instead of hanging it).
int PumpUntilIdle(int bound = 10000);

// Tests: back to an empty window manager (every window destroyed, queue and timers
// cleared, no quit pending, no focus).
void ResetWindowManager();

}  // namespace host::win
