// Event objects and the wait on one handle. An event may also be given a tick at which it
// becomes signalled by itself, so a party without a thread of its own (the stand-in of a
// slow remote connection) can signal it later, on the real clock or the fake one alike.
#pragma once

#include "host/sys/WinBaseFiles.h"
#include "host/win/WinTypes.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Events only; an auto-reset event is reset by the wait it ends.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

namespace host::sys {

// The event becomes signalled once the tick count reaches `tick`.
bool SignalEventAtTick(HANDLE event, DWORD tick);

}  // namespace host::sys
